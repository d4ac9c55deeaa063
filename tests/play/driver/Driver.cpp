/*
 * Runs a script of commands against a live game engine, one at a time, and turns what goes wrong
 * into a message with the script's name and line. Run hands each command to Execute, which pushes
 * input events into the window, plays frames, or asks Holds whether a condition is true; after
 * each one CheckLog compares the errors logged meanwhile with those the script expected. Time
 * passes only through frames run here or by the automatic player, so waits are counted in frames.
 * The error list is filled by a log sink and guarded by a mutex. Malformed commands and unmet
 * expectations are thrown as Failure.
 */
#include "Driver.h"

#include "AutoPlayer.h"
#include "AutoShop.h"

#include "actors/characters/Character.h"
#include "actors/stations/UpgradeBonus.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nk::drive {
namespace {

// Used by WaitUntil when the script writes no number after the condition.
constexpr double kDefaultTimeoutSeconds = 10;
// Frames over which a drag's movement is spread; with one frame for the press and one for the
// release a drag takes eight.
constexpr int kDragSteps = 6;

// Reads the argument as a number or throws, so a command with a missing or misspelt number stops
// the script instead of running with a zero.
double Number(const Command& command, size_t index) {
    if (index >= command.arguments.size())
        throw Failure(command.word + ": a number is missing");
    auto value = ParseNumber<double>(command.arguments[index]);
    if (!value)
        throw Failure(command.word + ": '" + command.arguments[index] + "' is not a number");
    return *value;
}

/// Whether the game's current music track is `track` and its audible variant plays.
bool MusicPlaying(const std::string& track) {
    // Without a sound manager nothing counts as playing, so "no-music" holds then.
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound || sound->CurrentMusic() != track)
        return false;
    const auto& sources = sound->MusicSources();
    // The track's name alone is not enough: one of the sources must be marked as the selected one
    // and really be playing.
    return std::any_of(sources.begin(), sources.end(), [](const Ref<AudioSource>& source) {
        auto* selection = source.Get() ? source->GetComponent<SoundManager::MusicSource>() : nullptr;
        return selection && selection->isPlaying && source->IsPlaying();
    });
}

// The reference points into the command's own argument list, so it lasts as long as the command
// does.
const std::string& Argument(const Command& command, size_t index) {
    if (index >= command.arguments.size())
        throw Failure(command.word + ": an argument is missing");
    return command.arguments[index];
}

}  // namespace

Driver::Driver(Engine& engine, DriverDevices devices) : _engine(engine), _devices(devices) {
    // The sink keeps a copy of the line, since a string_view must not outlive the call, and takes
    // the lock because lines may be logged from other threads.
    _logSink = Log::AddSink([this](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error)
            return;
        std::lock_guard lock(_logMutex);
        _errors.emplace_back(line);
    });
}

Driver::~Driver() {
    // The sink holds a pointer to this driver, so it must be gone before the members it writes to
    // are.
    Log::RemoveSink(_logSink);
}

int Driver::Run(const std::vector<Command>& commands, const std::filesystem::path& script, int resumeAfter) {
    _scriptFolder = script.parent_path();
    std::string scriptName = script.filename().string();
    for (const Command& command : commands) {
        if (command.line <= resumeAfter)
            continue;
        // Handled here and not in Execute because it has to leave the loop. CheckLog empties the
        // list after each command that succeeds, so an error found here was logged since the last
        // check.
        if (command.word == "restart") {
            // The game ends as a player's would; the next process plays on from here.
            std::lock_guard lock(_logMutex);
            if (!_errors.empty()) {
                std::fprintf(stderr, "%s:%d: unexpected error: %s\n", scriptName.c_str(), command.line,
                             _errors.front().c_str());
                return 1;
            }
            // Kept so that the next run can be given this line as its resumeAfter.
            _restartLine = command.line;
            return kRestart;
        }
        try {
            // The log is checked straight after the command so that an error is reported with the
            // line that caused it. When Execute itself throws, the check is skipped and the
            // command's own message is the one printed.
            Execute(command);
            CheckLog(command);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), command.line, error.what());
            return 1;
        }
    }
    // Errors logged during the last frames count too.
    std::lock_guard lock(_logMutex);
    if (!_errors.empty()) {
        std::fprintf(stderr, "%s: unexpected error at the end: %s\n", scriptName.c_str(),
                     _errors.front().c_str());
        return 1;
    }
    return 0;
}

// Pairs each logged error with an expected part of its text, then empties the list for the next
// command. Throws at the first error that no expectation covers.
void Driver::CheckLog(const Command& command) {
    std::lock_guard lock(_logMutex);
    for (const std::string& error : _errors) {
        auto expected =
            std::find_if(_expectedErrors.begin(), _expectedErrors.end(),
                         [&](const std::string& part) { return error.find(part) != std::string::npos; });
        if (expected == _expectedErrors.end()) {
            // The message is built before the list is cleared, because `error` refers to an
            // element of that list.
            std::string message = "unexpected error: " + error;
            _errors.clear();
            throw Failure(message);
        }
        // One expectation covers one error: a command that logs the same error twice needs two
        // "expect-error" lines before it. An expectation not yet used stays for later commands.
        _expectedErrors.erase(expected);
    }
    _errors.clear();
    (void)command;
}

// Ends early once the engine is quitting, so callers that loop over frames must test for that
// themselves or they would go on without time passing.
void Driver::RunFrames(int count) {
    for (int i = 0; i < count && !_engine.IsQuitting(); ++i)
        _engine.RunFrame();
}

void Driver::WaitSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, where the plain cast would cut off: at 60 frames a
    // second 0.33 s is 19.8 frames and gives 20, not 19.
    RunFrames(int(seconds * _engine.FrameRate() + 0.5));
}

// Carries out one command and returns when it is done, with the frames it needs already run.
// Throws when the command is unknown, malformed or does not succeed.
void Driver::Execute(const Command& command) {
    const std::string& word = command.word;
    if (word == "wait") {
        WaitSeconds(Number(command, 0));
    } else if (word == "frames") {
        RunFrames(int(Number(command, 0)));
    } else if (word == "wait-until") {
        WaitUntil(command, 0);
    } else if (word == "expect") {
        // Asked once, at this moment, with no frame run; "wait-until" is the form that gives the
        // game time.
        if (!Holds(command.arguments, 0))
            throw Failure("expected " + Argument(command, 0) + " " + Argument(command, 1));
    } else if (word == "expect-error") {
        // Has to come before the command that logs the error, since the check after that command
        // would already have failed the script.
        _expectedErrors.push_back(Argument(command, 0));
    } else if (word == "click") {
        Click(Named(Argument(command, 0)));
    } else if (word == "double-click") {
        // Two quick presses on one spot: the first must reach the target; the second
        // lands on whatever the first brought up.
        Object& target = Named(Argument(command, 0));
        // Taken before the first press, which may move or destroy the target. PressAt works on the
        // point alone, so the second press needs no object.
        Vec2 point = ScreenPoint(target);
        Click(target);
        PressAt(point);
    } else if (word == "hover") {
        InputEvent move{InputEvent::Type::PointerMove};
        move.position = ScreenPoint(Named(Argument(command, 0)));
        Send(move);
    } else if (word == "drag") {
        // The two numbers are the distance to drag in screen pixels, measured from the object's
        // middle, not a place on the screen.
        DragFrom(ScreenPoint(Named(Argument(command, 0))), Vec2(Number(command, 1), Number(command, 2)));
    } else if (word == "press") {
        PressKey(Argument(command, 0));
    } else if (word == "type") {
        InputEvent text{InputEvent::Type::Text};
        text.text = Argument(command, 0);
        Send(text);
    } else if (word == "resize") {
        Resize({int(Number(command, 0)), int(Number(command, 1))});
    } else if (word == "focus") {
        // Any word other than "gained" is taken as a loss of focus.
        bool gained = Argument(command, 0) == "gained";
        Send({gained ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost});
    } else if (word == "minimize" || word == "restore") {
        Send({word == "minimize" ? InputEvent::Type::Minimized : InputEvent::Type::Restored});
    } else if (word == "quit") {
        Send({InputEvent::Type::QuitRequested});
    } else if (word == "play-level") {
        // The automatic player takes over until the level's working day is over: it plays
        // well, or, with "idle", serves nobody.
        AutoPlayOptions options;
        // Both modes are read from the first argument, so a script can ask for one of them but not
        // for both.
        options.idle = !command.arguments.empty() && Argument(command, 0) == "idle";
        // "tutorial": Yes to a first level's tutorial, then only its arrows until it ends.
        options.tutorial = !command.arguments.empty() && Argument(command, 0) == "tutorial";
        AutoPlayResult played = AutoPlayer(_engine, *this, options).PlayLevel();
        if (!played.ended)
            throw Failure("play-level: the level did not end");
    } else if (word == "play-until") {
        PlayUntil(command);
    } else if (word == "enter-level") {
        EnterLevel(Argument(command, 0));
    } else if (word == "open-level") {
        // As the automatic player begins: a fresh profile, the map, then the level itself.
        AutoPlayOptions options;
        // Argument throws on an empty list, which is what makes begin() + 1 below a valid
        // position. "open-level 1_2 A B" gives level 1_2 with A and B as bought.
        options.level = Argument(command, 0);
        // Any further words name the location's shop objects already bought.
        options.upgrades.assign(command.arguments.begin() + 1, command.arguments.end());
        AutoPlayer(_engine, *this, options).StartLevel();
        constexpr double kLoadSeconds = 60;  // the level's scene loads
        // StartLevel does not have to wait for the level: the driver runs the frames here until
        // the level reports its name.
        if (!WaitFor({"level", options.level}, kLoadSeconds))
            throw Failure("open-level: " + options.level + " never started");
    } else if (word == "pass-levels") {
        PassLevels(command.arguments);
    } else if (word == "mark-objects") {
        _leftovers.Mark(_engine.GetWorld());
    } else if (word == "remember-objects") {
        _leftovers.Remember(_engine.GetWorld());
    } else if (word == "expect-forgotten") {
        // All the survivors are collected into one message, so a single run names everything that
        // was left behind.
        std::vector<std::string> survivors = _leftovers.Survivors(_engine.GetWorld());
        std::string list;
        for (const std::string& survivor : survivors)
            list += "\n  " + survivor;
        if (!survivors.empty())
            throw Failure("left behind:" + list);
    } else if (word == "open-scene") {
        // Scene paths are relative to the script's folder, while a screenshot's path is used as
        // written and so depends on the working directory.
        OpenSceneFile(_scriptFolder / Argument(command, 0));
    } else if (word == "screenshot") {
        Screenshot(Argument(command, 0));
    } else {
        throw Failure("unknown command '" + word + "'");
    }
}

// Marks levels as passed directly in the current player's data, without playing them. The ids have
// the form CHAPTER_NUMBER.
void Driver::PassLevels(const std::vector<std::string>& levels) {
    auto* data = dynamic_cast<TMPlayerData*>(PlayerProfile::Data().get());
    if (!data)
        throw Failure("pass-levels: no current player");
    for (const std::string& level : levels) {
        // "1_2" splits at the underscore into chapter 1 and number 2. Without an underscore the
        // number stays empty, so "12" is refused instead of being read as chapter 12.
        size_t mark = level.find('_');
        auto chapter = ParseNumber<int>(level.substr(0, mark));
        auto number = mark == std::string::npos ? std::nullopt : ParseNumber<int>(level.substr(mark + 1));
        if (!chapter || !number)
            throw Failure("pass-levels: '" + level + "' is not a level id");
        auto& record = (*data)[*chapter][*number];
        // Raises a level without stars to one and leaves a better result alone: 0 becomes 1, 3
        // stays 3.
        record.stars = std::max(record.stars, 1);
    }
    // Saved once, after the whole list. A bad id throws before this, so the levels ahead of it are
    // changed in memory but not saved by this call.
    PlayerProfile::Instance()->SaveProfile();
}

// Conditions ----------------------------------------------------------------

bool Driver::ProfileHolds(const std::string& condition) const {
    // Splits at the first "=": "stars:1_2=3" gives the field "stars:1_2" and the expected value
    // "3". A badly written condition throws, while missing data just answers false, so a wait can
    // go on until the data is there.
    size_t equals = condition.find('=');
    if (equals == std::string::npos)
        throw Failure("profile: write FIELD=VALUE, not '" + condition + "'");
    std::string field = condition.substr(0, equals);
    std::string expected = condition.substr(equals + 1);
    PlayerProfile* profiles = PlayerProfile::InstanceIfAny();
    if (!profiles)
        return false;
    if (field == "music" || field == "sound") {
        auto wanted = ParseNumber<double>(expected);
        if (!wanted)
            throw Failure("profile: '" + expected + "' is not a volume");
        double volume = field == "music" ? profiles->VolumeMusic() : profiles->VolumeSound();
        // Volumes are fractions and may not be stored exactly, so a difference below 0.01 counts
        // as equal: 0.495 matches 0.5, 0.52 does not.
        return std::abs(volume - *wanted) < 0.01;
    }
    // Answered before the player's data is fetched, as are the volumes, so these fields can be
    // checked without a current player.
    if (field == "current")
        return profiles->CurrentProfileName() == expected;
    auto* data = dynamic_cast<TMPlayerData*>(PlayerProfile::Data().get());
    if (!data)
        return false;
    std::string actual;
    if (field == "money") {
        actual = std::to_string(data->money);
    } else if (field == "difficulty") {
        actual = std::to_string(data->difficulty);
    } else if (size_t colon = field.find(':'); colon != std::string::npos) {
        // "stars:1_2", "diamond:1_2", "mouse:1_2", "passed:1_2" (a star at least): that field
        // of the level's record, the flags as 0 or 1.
        std::string level = field.substr(colon + 1);
        // In "stars:1_2" the part before the colon names the value and the part after it the
        // level.
        std::string what = field.substr(0, colon);
        size_t mark = level.find('_');
        auto chapter = ParseNumber<int>(level.substr(0, mark));
        auto number = mark == std::string::npos ? std::nullopt : ParseNumber<int>(level.substr(mark + 1));
        if (!chapter || !number)
            throw Failure("profile: '" + level + "' is not a level id");
        const auto& record = (*data)[*chapter][*number];
        if (what == "stars")
            actual = std::to_string(record.stars);
        else if (what == "diamond")
            actual = record.diamond ? "1" : "0";
        else if (what == "mouse")
            actual = record.mouse ? "1" : "0";
        else if (what == "passed")
            actual = record.stars > 0 ? "1" : "0";
        else
            throw Failure("profile: unknown field '" + field +
                          "' (stars:LEVEL, diamond:LEVEL, mouse:LEVEL, passed:LEVEL)");
    } else {
        throw Failure("profile: unknown field '" + field +
                      "' (money, difficulty, stars:LEVEL, diamond:LEVEL, mouse:LEVEL, passed:LEVEL, music, "
                      "sound, current)");
    }
    // Compared as text, so the script must write the value as to_string prints it: for three stars
    // "3" matches and "03" does not.
    return actual == expected;
}

// Tells whether the condition that starts at index `at` is true now. It runs no frames, so the
// waiting loops can ask it before each one. Words after the kind and the name are ignored here,
// which leaves room for a time limit. A condition written wrongly throws; one about something that
// isn't there yet is generally just false.
bool Driver::Holds(const std::vector<std::string>& condition, size_t at) const {
    if (condition.size() < at + 2)
        throw Failure(
            "a condition is a kind and a name: object, gone, scene, text, no-text, music, no-music, "
            "score-above, level, menu, language, profile, bonus, slot, state, no-state, customers, "
            "desktop-file, no-desktop-file");
    const std::string& kind = condition[at];
    const std::string& name = condition[at + 1];
    World& world = _engine.GetWorld();
    if (kind == "object")
        return FindNamed(name) != nullptr;
    if (kind == "gone")
        return FindNamed(name) == nullptr;
    if (kind == "scene")
        return world.FindScene(name) != nullptr;
    if (kind == "text")
        return TextVisible(name);
    if (kind == "no-text")
        return !TextVisible(name);
    if (kind == "music")
        return MusicPlaying(name);
    if (kind == "no-music")
        return !MusicPlaying(name);
    if (kind == "score-above") {
        // Read before the level is looked up, so a misspelt number fails at once even when no
        // level runs. The comparison is strict: a score of 100 is not above 100.
        auto least = ParseNumber<double>(name);
        if (!least)
            throw Failure("score-above: '" + name + "' is not a number");
        TMLevel* level = TMLevel::InstanceIfAny();
        return level && level->Score() > *least;
    }
    if (kind == "level") {
        TMLevel* level = TMLevel::InstanceIfAny();
        return level && level->LevelName() == name;
    }
    if (kind == "menu") {
        // The cast of a null manager gives null, so before the menus exist the answer is false and
        // not a crash.
        auto* menus = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
        StateMachine* machine = menus ? menus->fsm.Get() : nullptr;
        return machine && machine->ActiveStateName() == name;
    }
    if (kind == "desktop-file" || kind == "no-desktop-file") {
        // A file of that name in the run's desktop folder, where the game exports pictures.
        const std::filesystem::path& desktop = _engine.Folders().Desktop();
        // The test for an empty folder comes first because an empty path joined with the name
        // would be looked up in the working directory. With no desktop folder "no-desktop-file"
        // holds.
        bool there = !desktop.empty() && std::filesystem::is_regular_file(desktop / name);
        return kind == "desktop-file" ? there : !there;
    }
    if (kind == "language") {
        LangManager* language = LangManager::InstanceIfAny();
        return language && language->CurrentLanguage() == name;
    }
    if (kind == "profile")
        return ProfileHolds(name);
    if (kind == "bonus") {
        // "bonus CoffeeUrn=0.5": the upgrade bonuses the object's stations read now.
        size_t equals = name.find('=');
        // A missing "=" and a value that is no number both end up empty here and share one
        // message.
        auto wanted =
            equals == std::string::npos ? std::nullopt : ParseNumber<double>(name.substr(equals + 1));
        if (!wanted)
            throw Failure("bonus: write OBJECT=VALUE, not '" + name + "'");
        Object* object = FindNamed(name.substr(0, equals));
        if (!object)
            return false;
        // Adds up all the bonuses on the object, so one without any matches "=0". The small
        // tolerance is needed because sums of decimals are not exact: 0.1 + 0.2 differs slightly
        // from 0.3.
        double sum = 0;
        for (const UpgradeBonus* bonus : object->GetComponents<UpgradeBonus>())
            sum += bonus->GetBonus();
        return std::abs(sum - *wanted) < 1e-4;
    }
    if (kind == "slot") {
        // "slot CoffeeUrn=lemonade": the product the station's slot holds now.
        size_t equals = name.find('=');
        if (equals == std::string::npos)
            throw Failure("slot: write OBJECT=ITEM, not '" + name + "'");
        Object* object = FindNamed(name.substr(0, equals));
        const Usable* station = object ? object->GetComponent<Usable>() : nullptr;
        // A station answers with the slot it uses; an object that is no station may carry the slot
        // item itself. With neither, the condition is false.
        const SlotItem* slot = station  ? station->GetUsableSlotItem()
                               : object ? object->GetComponent<SlotItem>()
                                        : nullptr;
        return slot && slot->itemId == name.substr(equals + 1);
    }
    if (kind == "customers") {
        // "customers TheaterSeats=0": the characters bound for the station or at it now.
        size_t equals = name.find('=');
        auto wanted = equals == std::string::npos ? std::nullopt : ParseNumber<int>(name.substr(equals + 1));
        if (!wanted)
            throw Failure("customers: write STATION=COUNT, not '" + name + "'");
        Object* object = FindNamed(name.substr(0, equals));
        const Usable* station = object ? object->GetComponent<Usable>() : nullptr;
        // A station that can't be found has no count at all, so even "=0" is false until it
        // exists.
        if (!station)
            return false;
        std::vector<Character*> characters = world.FindAll<Character>();
        // Counted by each character's target, not by distance, so those still on their way are
        // included.
        return std::count_if(characters.begin(), characters.end(), [&](const Character* character) {
                   return character->GetTargetUsable() == station;
               }) == *wanted;
    }
    if (kind == "state" || kind == "no-state") {
        // "state Campfire=fireplaceWeak": the station's current state. A name ending in "*"
        // stands for every station whose name begins with the rest ("Table_*"): "state"
        // holds when one of them is in the state, "no-state" when none is.
        size_t equals = name.find('=');
        if (equals == std::string::npos)
            throw Failure(kind + ": write STATION=STATE, not '" + name + "'");
        const std::string wanted = name.substr(equals + 1);
        std::vector<const Usable*> stations = StationsNamed(name.substr(0, equals));
        // A station with no current state matches nothing. When the name finds no station at all,
        // "state" is false and "no-state" is true.
        bool any = std::any_of(stations.begin(), stations.end(), [&](const Usable* station) {
            const UsableState* state = station->GetCurrentState();
            return state && state->id == wanted;
        });
        return kind == "state" ? any : !any;
    }
    throw Failure("unknown condition '" + kind + "'");
}

void Driver::PlayUntil(const Command& command) {
    // "play-until [idle] CONDITION [SECONDS]"; an idle player serves nobody, but still reads
    // the story and closes the pop-ups.
    const bool idle = !command.arguments.empty() && command.arguments.front() == "idle";
    // Index where the condition begins, one further when "idle" stands first. In "play-until idle
    // score-above 500 90" the condition is at 1 and 2 and the limit at 3; without "idle" each
    // moves down by one.
    const size_t at = idle ? 1 : 0;
    AutoPlayOptions options;
    options.idle = idle;
    options.gameSecondsLimit =
        command.arguments.size() > at + 2 ? Number(command, at + 2) : AutoPlayOptions{}.gameSecondsLimit;
    // Holds references to the command and to `at`; both outlive the player, which finishes inside
    // this call.
    options.until = [&] { return Holds(command.arguments, at); };
    AutoPlayer(_engine, *this, options).PlayLevel();
    // The player may stop for other reasons than the condition, so its result is not used and the
    // condition is asked once more to decide.
    if (!Holds(command.arguments, at))
        throw Failure("played " + std::to_string(int(options.gameSecondsLimit)) + " s and never saw " +
                      Argument(command, at) + " " + Argument(command, at + 1));
}

// Gives at most one station for a plain name and all that share the beginning for a name ending in
// "*". The result may be empty and is not a failure here.
std::vector<const Usable*> Driver::StationsNamed(const std::string& name) const {
    std::vector<const Usable*> stations;
    if (name.empty() || name.back() != '*') {
        Object* object = FindNamed(name);
        if (const Usable* station = object ? object->GetComponent<Usable>() : nullptr)
            stations.push_back(station);
        return stations;
    }
    // "Table_*" leaves the prefix "Table_", which fits "Table_1" but not "Table"; a lone "*"
    // leaves nothing and fits every station found. The view points into `name`, which lasts for
    // the whole call.
    const std::string_view prefix = std::string_view(name).substr(0, name.size() - 1);
    for (const Usable* station : _engine.GetWorld().FindAll<Usable>()) {
        if (station->GetObject().Name().starts_with(prefix))
            stations.push_back(station);
    }
    return stations;
}

// Plays frames until the condition holds and throws when the time is up. An optional number after
// the condition sets the limit in seconds.
void Driver::WaitUntil(const Command& command, size_t conditionAt) {
    double timeout = command.arguments.size() > conditionAt + 2 ? Number(command, conditionAt + 2)
                                                                : kDefaultTimeoutSeconds;
    int frames = int(timeout * _engine.FrameRate());
    // With <= the condition is also asked after the last counted frame, and a limit of 0 still
    // asks once. Ten seconds at 60 frames a second make 600 frames and 601 checks.
    for (int i = 0; i <= frames; ++i) {
        if (Holds(command.arguments, conditionAt))
            return;
        // Tested after the condition, so one that came true on the frame that began the quit still
        // counts. Past that point no frame would run and nothing could change.
        if (_engine.IsQuitting())
            break;
        RunFrames(1);
    }
    throw Failure("waited " + std::to_string(int(timeout)) + " s for " + Argument(command, conditionAt) +
                  " " + Argument(command, conditionAt + 1));
}

// The counterpart of WaitUntil for the driver's own steps: it answers false on a timeout or a
// quit, so that each caller can say in its own words what failed.
bool Driver::WaitFor(const std::vector<std::string>& condition, double seconds) {
    int frames = int(seconds * _engine.FrameRate());
    for (int i = 0; i <= frames && !_engine.IsQuitting(); ++i) {
        if (Holds(condition, 0))
            return true;
        RunFrames(1);
    }
    return false;
}

void Driver::PressWhenReachable(const std::string& name, double seconds) {
    int frames = int(seconds * _engine.FrameRate());
    for (int i = 0; i <= frames && !_engine.IsQuitting(); ++i) {
        // Looked up anew on each frame, since the object may not exist yet or may be replaced
        // while the game runs; a pointer kept across frames could be stale.
        Object* target = FindNamed(name);
        if (target && PressIfReachable(*target))
            return;
        RunFrames(1);
    }
    throw Failure("'" + name + "' could not be pressed in " + std::to_string(int(seconds)) + " s");
}

// Goes from the map into a level the way a player does: bring the level's button on screen, press
// it, press Play in the window that opens and get through the shop if it appears. The map must be
// showing or about to show.
void Driver::EnterLevel(const std::string& level) {
    constexpr double kMapSeconds = 30;    // the map's pans and unlock animations
    constexpr double kWindowSeconds = 5;  // a window comes in
    constexpr double kStartSeconds = 30;  // the level's scene loads
    if (!WaitFor({"menu", "LevelMenu"}, kMapSeconds))
        throw Failure("enter-level: the map never showed");
    // The level's window opens once the map has come to rest and takes the press.
    bool opened = false;
    // A press made while the map still moves may open nothing, so swipe and press are repeated
    // until the window shows, ten times at most.
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        SwipeMapTo(level);
        PressWhenReachable(level, kMapSeconds);
        opened = WaitFor({"menu", "LevelInfo"}, kWindowSeconds);
    }
    if (!opened)
        throw Failure("enter-level: the window of " + level + " never opened");
    WaitSeconds(1);
    PressWhenReachable("Play", kWindowSeconds);
    // The shop may open first; the day runs once the level's scene has its heroine.
    int frames = int(kStartSeconds * _engine.FrameRate());
    // Each round looks for the shop before the level, because the shop has to be dealt with before
    // the level can begin.
    for (int i = 0; i <= frames && !_engine.IsQuitting(); ++i) {
        if (AutoShop::IsOpen()) {
            ShopVisit visit = AutoShop(_engine, *this, false).Visit();
            std::fprintf(stderr,
                         "enter-level %s: the shop sold %d upgrades for %d; %d new products put off\n",
                         level.c_str(), visit.bought, visit.spent, visit.productsDeclined);
            // The limit starts again after a visit, so the time spent in the shop is not taken
            // from the time the scene has to load.
            i = 0;
        }
        // Both are needed: the level may already report its name while the menus are not yet in
        // their in-game state.
        if (Holds({"level", level}, 0) && Holds({"menu", "StateInGame"}, 0))
            return;
        RunFrames(1);
    }
    throw Failure("enter-level: " + level + " never started");
}

// Drags the map sideways until the middle of the named button lies within the screen's width. It
// gives up silently if there is no button, no scroll area above it or no success after the last
// swipe; the press that follows in EnterLevel then reports the failure.
void Driver::SwipeMapTo(const std::string& name) {
    constexpr int kMostSwipes = 8;      // the map has six chapter pages
    constexpr double kSnapSeconds = 2;  // the map snaps to a chapter after a swipe
    const float width = float(_devices.window->PixelSize().width);
    for (int swipe = 0; swipe < kMostSwipes; ++swipe) {
        Object* button = FindNamed(name);
        Object* map = button ? button->Parent() : nullptr;
        // The drag has to act on the scroll area, which may be several levels above the button, so
        // the search climbs to the nearest one.
        while (map && !map->GetComponent<ScrollArea>())
            map = map->Parent();
        if (!map)
            return;
        const float x = ScreenPoint(*button).x;
        if (x >= 0 && x < width)
            return;
        // A swipe of most of the screen's width toward the button: the map snaps to the
        // chapter that comes nearest.
        const float most = width * 0.8f;
        // Moves the button toward the middle, limited to 80% of the width. On a screen 1000 wide a
        // button at 1800 asks for -1300 and gets -800, a swipe to the left; one at -200 gets the
        // full 700 to the right.
        DragFrom(ScreenPoint(*map), Vec2(std::clamp(width / 2 - x, -most, most), 0));
        // The button's place is measured again in the next round, so the map must have stopped by
        // then.
        WaitSeconds(kSnapSeconds);
    }
}

Object* Driver::FindNamed(const std::string& name) const {
    World& world = _engine.GetWorld();
    // A slash makes the name a path, which tells apart objects that share a name.
    return name.find('/') != std::string::npos ? world.FindByPath(name) : world.FindByName(name);
}

// For commands that can't go on without the object. The reference is good only until frames run,
// since the game may destroy the object in them.
Object& Driver::Named(const std::string& name) const {
    Object* object = FindNamed(name);
    if (!object)
        throw Failure("no active object '" + name + "'");
    return *object;
}

/// Whether some of the rectangle shows: inside the frame and inside every mask above it.
bool Driver::VisibleThroughMasks(RectTransform& rect, Rect frame) {
    // Starts with the whole rectangle and cuts it down by the frame and by one mask after another;
    // what is left is the part that shows.
    Rect shown = rect.ScreenRect();
    auto clip = [&](Rect by) {
        Vec2 min = glm::max(shown.Min(), by.Min());
        Vec2 max = glm::min(shown.Max(), by.Max());
        // Rectangles that don't meet would give a negative size. For 0 to 10 cut by 20 to 30 the
        // low edge is 20 and the high edge 10; raising the high edge to 20 makes the width 0, and
        // later cuts can't make it grow again.
        shown = Rect::FromMinMax(min, glm::max(min, max));
    };
    clip(frame);
    // Begins at the parent, so a mask on the object itself does not count, and goes up to the root
    // because masks can be nested.
    for (Object* at = rect.GetObject().Parent(); at; at = at->Parent()) {
        auto* mask = at->GetComponent<Mask>();
        auto* maskRect = at->GetComponent<RectTransform>();
        if (mask && mask->IsEnabled() && maskRect)
            clip(maskRect->ScreenRect());
    }
    return shown.width > 0 && shown.height > 0;
}

bool Driver::Drawn(const Text& text) {
    // A text can be active and still unseen, through its own colour or through a faded group above
    // it. Where it lies on the screen is not considered here.
    return text.IsActiveAndEnabled() && text.GetColor().a > 0 && CanvasGroup::AlphaAt(text.GetObject()) > 0;
}

// Finds `wanted` as a part of any drawn text that touches the screen. Masks are not considered, so
// a text scrolled out of its area still counts while its rectangle overlaps the frame.
bool Driver::TextVisible(const std::string& wanted) const {
    DisplayMode screen = _devices.window->PixelSize();
    Rect frame{0, 0, float(screen.width), float(screen.height)};
    for (Text* text : _engine.GetWorld().FindAll<Text>()) {
        if (!Drawn(*text) || text->GetText().find(wanted) == std::string::npos)
            continue;
        auto* rect = text->GetComponent<RectTransform>();
        // A text without a rectangle can't be tested against the screen and is accepted as it is.
        if (rect && !rect->ScreenRect().Overlaps(frame))
            continue;
        return true;
    }
    return false;
}

std::optional<std::string> Driver::UntranslatedText() const {
    // The language tables answer a key they lack with "!" and the key.
    for (Text* text : _engine.GetWorld().FindAll<Text>()) {
        const std::string& shown = text->GetText();
        // A letter or underscore must follow the mark, so "!" alone or "!5" is taken as ordinary
        // text. The cast is needed because isalpha is undefined for negative char values, which
        // bytes of UTF-8 text can be.
        bool namesKey = shown.size() >= 2 && shown[0] == '!' &&
                        (std::isalpha(static_cast<unsigned char>(shown[1])) || shown[1] == '_');
        if (namesKey && Drawn(*text))
            return shown;
    }
    return std::nullopt;
}

// Actions -------------------------------------------------------------------

Vec2 Driver::ScreenPoint(Object& object) const {
    // Rectangles of the interface are already in screen coordinates; everything below is in the
    // world and has to go through the camera. The collider is preferred to the picture, and the
    // object's position is the last resort.
    if (auto* rect = object.GetComponent<RectTransform>())
        return rect->ScreenRect().Center();
    Camera* camera = Camera::Main();
    if (!camera)
        throw Failure("'" + object.Name() + "' is in the world, and there is no camera");
    if (auto* collider = object.GetComponent<Collider2D>())
        return camera->WorldToScreen(collider->Bounds().Center());
    if (auto* renderer = object.GetComponent<Renderer>())
        return camera->WorldToScreen(renderer->WorldBounds().Center());
    return camera->WorldToScreen(Vec2(object.WorldPosition()));
}

bool Driver::Reaches(Vec2 point, Object& target) const {
    Object* receiver = _engine.Input().ReceiverAt(point);
    // Parents and children count as the target in both directions: a press on a button's label
    // reaches the button, and so does one taken by an object that contains it. A sibling lying on
    // top does not count.
    return receiver &&
           (receiver == &target || target.IsDescendantOf(*receiver) || receiver->IsDescendantOf(target));
}

// Moves, presses and releases at the point without asking what lies there; callers that care use
// Reaches first. Takes two frames.
void Driver::PressAt(Vec2 point) {
    InputEvent move{InputEvent::Type::PointerMove};
    move.position = point;
    InputEvent down{InputEvent::Type::PointerDown};
    down.position = point;
    InputEvent up{InputEvent::Type::PointerUp};
    up.position = point;
    _devices.window->Push(move);
    _devices.window->Push(down);
    // Pushed events wait in the window until a frame runs. Press and release get a frame each, so
    // the game sees the button held down before it is let go.
    RunFrames(1);
    _devices.window->Push(up);
    RunFrames(1);
}

void Driver::TapScreenCentre() {
    DisplayMode screen = _devices.window->PixelSize();
    PressAt(Vec2(float(screen.width) / 2, float(screen.height) / 2));
}

// The strict press for scripts: it tries the target's middle alone and fails, naming what covers
// it, where PressIfReachable would look for another spot.
void Driver::Click(Object& target) {
    Vec2 point = ScreenPoint(target);
    if (!Reaches(point, target)) {
        // No frame has run since the check above, so this is the same receiver that stood in the
        // way.
        Object* receiver = _engine.Input().ReceiverAt(point);
        throw Failure("'" + target.Name() + "' can't be clicked at (" + std::to_string(int(point.x)) + ", " +
                      std::to_string(int(point.y)) + "): " +
                      (receiver ? "'" + receiver->Path() + "' is on top" : "nothing takes the press"));
    }
    PressAt(point);
}

// Presses the target if some spot of it can be hit and tells whether it did. No frame runs on a
// false answer, so a caller that retries has to run one itself.
bool Driver::PressIfReachable(Object& target) {
    Vec2 middle = ScreenPoint(target);
    if (Reaches(middle, target)) {
        PressAt(middle);
        return true;
    }
    // Something stands in front of the middle: try across the target's own bounds.
    auto* collider = target.GetComponent<Collider2D>();
    Camera* camera = Camera::Main();
    if (!collider || !camera)
        return false;
    Rect bounds = collider->Bounds();
    // Tries nine points on a grid, as fractions of the collider's size. For bounds that start at
    // 40 and are 100 wide the columns are at 60, 90 and 120; staying off the edges avoids near
    // misses. The first that reaches the target is pressed.
    constexpr float kSpots[] = {0.2f, 0.5f, 0.8f};
    for (float fy : kSpots) {
        for (float fx : kSpots) {
            Vec2 point = camera->WorldToScreen(bounds.Min() + Vec2(bounds.width * fx, bounds.height * fy));
            if (Reaches(point, target)) {
                PressAt(point);
                return true;
            }
        }
    }
    return false;
}

int Driver::ErrorCount() const {
    // Counts the errors since the list was last emptied by CheckLog or TakeErrors; the lock is
    // needed because the sink may be adding one.
    std::lock_guard lock(_logMutex);
    return int(_errors.size());
}

// Presses at `from`, moves by `offset` in equal steps and releases at the end. One event is reused
// throughout, so the release keeps the position of the last move.
void Driver::DragFrom(Vec2 from, Vec2 offset) {
    InputEvent event{InputEvent::Type::PointerMove};
    event.position = from;
    _devices.window->Push(event);
    event.type = InputEvent::Type::PointerDown;
    _devices.window->Push(event);
    RunFrames(1);
    for (int step = 1; step <= kDragSteps; ++step) {
        event.type = InputEvent::Type::PointerMove;
        // Measured from the start and not from the previous point, so no rounding adds up and the
        // last step, 6/6, lands on the target. An offset of 120 moves 20 pixels a frame.
        event.position = from + offset * (float(step) / kDragSteps);
        _devices.window->Push(event);
        RunFrames(1);
    }
    event.type = InputEvent::Type::PointerUp;
    _devices.window->Push(event);
    RunFrames(1);
}

void Driver::PressKey(const std::string& name) {
    auto key = KeyFromName(name);
    if (!key)
        throw Failure("no key named '" + name + "'");
    TapKey(*key);
}

// Down and up go into separate frames, so that code asking for the key's state on a frame finds it
// held once.
void Driver::TapKey(Key key) {
    InputEvent event{InputEvent::Type::KeyDown};
    event.key = key;
    _devices.window->Push(event);
    RunFrames(1);
    event.type = InputEvent::Type::KeyUp;
    _devices.window->Push(event);
    RunFrames(1);
}

void Driver::Resize(DisplayMode size) {
    // The window that shows the picture is optional and separate from the one that takes the
    // input; both get the same size, so that points on the screen mean the same in each.
    if (_devices.pictureWindow)
        _devices.pictureWindow->SetMode(size, false);
    _devices.window->SetMode(size, false);
    RunFrames(1);
}

void Driver::Send(InputEvent event) {
    // The frame makes the game handle the event before the next command looks at the result.
    _devices.window->Push(std::move(event));
    RunFrames(1);
}

DisplayMode Driver::ScreenSize() const {
    return _devices.window->PixelSize();
}

std::vector<std::string> Driver::TakeErrors() {
    std::lock_guard lock(_logMutex);
    // Hands the errors over and leaves the list empty, so CheckLog will not see them: whoever
    // takes them must deal with them.
    return std::exchange(_errors, {});
}

// Replaces the current scenes with one read from a file. The file is read and parsed before
// anything is unloaded, so a path that can't be opened leaves the world as it was.
void Driver::OpenSceneFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file)
        throw Failure("can't read " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    auto document = SceneDocument::Parse(path.filename().string(), text.str());
    World& world = _engine.GetWorld();
    for (Scene* scene : world.Scenes()) {
        // Persistent scenes stay, since they hold what has to outlive a change of scene.
        if (!scene->IsPersistent())
            world.UnloadScene(*scene);
    }
    // Named after the file without its extension, so "room.scene" can be checked as "scene room".
    Scene& scene = world.CreateScene(path.stem().string());
    SceneBuilder(world, _engine.Scenes()).BuildScene(*document, scene);
    RunFrames(1);
}

void Driver::Screenshot(const std::filesystem::path& path) {
    if (!_devices.canDraw)
        throw Failure("screenshots need OpenGL, which could not be had");
    // Drawing is switched on for one frame and off again after it, so there is a fresh picture to
    // read back without the cost of drawing the frames that follow.
    _engine.SetDrawing(true);
    RunFrames(1);
    _engine.SetDrawing(false);
    // Checked before the picture is saved, so a screen with a missing translation fails the script
    // and writes no file.
    if (std::optional<std::string> untranslated = UntranslatedText())
        throw Failure("a text on screen names a key the language has no text for: " + *untranslated);
    Image image = _devices.graphics->ReadPixels();
    if (image.Empty())
        throw Failure("the frame could not be read back");
    // A bare file name has no parent folder, and there is nothing to create for it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    if (!_devices.images->SavePng(image, path.string()))
        throw Failure("could not write " + path.string());
}

}  // namespace nk::drive
