/*
 * Adds each language class to the registry under a string equal to its class name; scene files
 * refer to these strings, so changing one breaks the scenes that use it.
 */
#include "framework/language/RegisterLanguage.h"

#include "framework/language/LangComponents.h"
#include "framework/language/LangManager.h"
#include "framework/language/TextFitter.h"

namespace nk {

void RegisterLanguage() {
    Registry::Add<LangManager>("LangManager");
    Registry::Add<TranslatingObject>("TranslatingObject");
    Registry::Add<TranslatingImage>("TranslatingImage");
    Registry::Add<LangImage>("LangImage");
    Registry::Add<FontLangChanger>("FontLangChanger");
    Registry::Add<ChangeLangButton>("ChangeLangButton");
    Registry::Add<TextFitter>("TextFitter");
}

}  // namespace nk
