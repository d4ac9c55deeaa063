// A stand-in for the maker's SDK library, with the same exported entries and function
// tables. It keeps a journal of what it was asked, one line per call, which tests read
// through FakeSdk_Journal. Built twice: whole, and without its promotion module, to see
// the game cope with a library that lacks an entry.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct EventParam {
    const char* name;
    const char* value;
};

struct PromotionEvent {
    uint32_t levelChapter;
    uint32_t levelNumber;
    int32_t levelType;
    int32_t type;
    int32_t status;
};

using ClosedCallback = void (*)(void*);
using LoggerListener = bool (*)(int32_t, const char*, const char*);
using GlobalIdListener = void (*)(const char*, void*);

struct TrackerFuncs {
    bool (*initialize)();
    void (*trackEvent)(const char*, uint32_t, const EventParam*);
};

struct PromotionFuncs {
    void (*initialize)();
    bool (*enforce)(const PromotionEvent*, ClosedCallback, void*, int32_t*);
};

std::string journal;
ClosedCallback pendingClosed = nullptr;
void* pendingParameter = nullptr;
LoggerListener logger = nullptr;
GlobalIdListener globalIdListener = nullptr;
void* globalIdParameter = nullptr;
bool promotionAnswer = true;
void (*sink)(const char* line) = nullptr;

void Note(const std::string& line) {
    journal += line;
    journal += '\n';
    if (sink)
        sink(line.c_str());
}

bool TrackerInitialize() {
    Note("sdk tracker initialize");
    return true;
}

void TrackEvent(const char* name, uint32_t count, const EventParam* parameters) {
    std::string line = std::string("sdk event ") + name;
    for (uint32_t i = 0; i < count; ++i)
        line += std::string(" ") + parameters[i].name + "=" + parameters[i].value;
    Note(line);
}

void PromotionInitialize() {
    Note("sdk promotion initialize");
}

bool Enforce(const PromotionEvent* event, ClosedCallback closed, void* parameter, int32_t* errorCode) {
    Note("sdk promotion type=" + std::to_string(event->type) + " status=" + std::to_string(event->status) +
         " level=" + std::to_string(event->levelChapter) + "_" + std::to_string(event->levelNumber) +
         " kind=" + std::to_string(event->levelType) +
         " error=" + std::to_string(errorCode ? *errorCode : 0));
    pendingClosed = closed;
    pendingParameter = parameter;
    return promotionAnswer;
}

const TrackerFuncs trackerFuncs{&TrackerInitialize, &TrackEvent};
const PromotionFuncs promotionFuncs{&PromotionInitialize, &Enforce};

}  // namespace

extern "C" {

const TrackerFuncs* AppEventTracker_Functions() {
    return &trackerFuncs;
}

#ifndef FAKE_SDK_WITHOUT_PROMOTION
const PromotionFuncs* Promotion_Functions() {
    return &promotionFuncs;
}
#endif

void OrvantaSdk_setLogLevel(int32_t level, LoggerListener listener) {
    Note("sdk log level " + std::to_string(level));
    logger = listener;
}

void OrvantaSdk_enableLogLevel() {
    Note("sdk debug mode");
}

void OrvantaSdk_setGlobalIdListener(GlobalIdListener listener, void* parameter) {
    Note("sdk global-id listener");
    globalIdListener = listener;
    globalIdParameter = parameter;
}

char* Types_toHumanReadable(int32_t errorCode) {
    std::string text = "error " + std::to_string(errorCode);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// What tests use to look inside and to play the library's part.

const char* FakeSdk_Journal() {
    return journal.c_str();
}

void FakeSdk_Reset() {
    journal.clear();
    pendingClosed = nullptr;
    promotionAnswer = true;
}

/// Also hands every journal line to `lineSink` as it is written (null stops that).
void FakeSdk_SetSink(void (*lineSink)(const char* line)) {
    sink = lineSink;
}

void FakeSdk_SetPromotionAnswer(bool answer) {
    promotionAnswer = answer;
}

/// Closes the promotion last shown, as a player would; false when none was asked for.
bool FakeSdk_ClosePromotion() {
    ClosedCallback closed = pendingClosed;
    pendingClosed = nullptr;
    if (!closed)
        return false;
    closed(pendingParameter);
    return true;
}

bool FakeSdk_Log(int32_t level, const char* tag, const char* message) {
    return logger ? logger(level, tag, message) : true;
}

void FakeSdk_AnnounceGlobalId(const char* globalId) {
    if (globalIdListener)
        globalIdListener(globalId, globalIdParameter);
}
}
