/*
 * Supplies the starting values the base dialog asks for after the intro: the map face, and the
 * first level and scene from the balance workbook.
 */
#include "profile/menus/TMPlayerProfileNew.h"

#include "engine/base/Log.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "ui/menus/TMUIManager.h"

#include <exception>

namespace nk {

void TMPlayerProfileNew::SetUpInitValues() {
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = kMapFace;
    // Both handlers that call this do so outside a try block and still have to send their event
    // and hide.
    try {
        BalanceSheet* balance = BalanceSheet::Instance();
        if (!balance)
            return;
        TMInitManager::currentLevel = balance->configSheet.Get("defaultLevel")["#value"];
        TMInitManager::currentScene = balance->configSheet.Get("defaultScene")["#value"];
    } catch (const std::exception& error) {
        Log::Error("The first level could not be prepared: {}", error.what());
    }
}

}  // namespace nk
