#include "game/profile/ProfileTestSupport.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nk {
namespace {

using testing::FolderNames;
using testing::FullProfile;
using testing::LogCapture;
using testing::ProfileWorld;
using testing::TempFolder;

constexpr const char* kName = "Anna";
constexpr int kKillRounds = 30;
constexpr int kMaxKillDelayMicroseconds = 15000;
// Far more saves than fit in one round: a child is always killed while saving.
constexpr int kMaxSavesPerChild = 100000;

/// The profile as it is after `sequence` saves; the play count records the sequence, and
/// the other fields and the list lengths follow it, so a torn mix of two saves shows.
TMPlayerData StateAt(int sequence) {
    TMPlayerData data = FullProfile(kName, sequence);
    data.playCount = sequence;
    for (int i = 0; i < sequence % 5; ++i) {
        data.Hints.push_back(fmt::format("hint_{}_{}", sequence, i));
    }
    data[10 + sequence % 4][1 + sequence % 3].score = sequence;
    return data;
}

/// Forks; the child runs `body` and exits with 0 when it returns, 1 when it throws.
pid_t Spawn(const std::function<void()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        Log::SetEcho(false);
        int code = 0;
        try {
            body();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(ProfileDurability, ProfileMadeInOneProcessIsReadWholeByTheNext) {
    TempFolder temp;
    const TMPlayerData full = FullProfile();
    pid_t writer = Spawn([&] {
        ProfileWorld game(temp);
        game.Store().CreateProfile(kName);
        game.Store().SelectProfile(kName);
        *TMPlayerData::Current() = full;
        game.Store().SetVolumeMusic(0.3f);
        // No save and no frame: quitting must keep the changes.
    });
    ASSERT_GT(writer, 0);
    int status = WaitFor(writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ProfileWorld game(temp);
    std::shared_ptr<TMPlayerData> read = TMPlayerData::Current();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, full);
    EXPECT_EQ(game.Store().ProfileArray(), std::vector<std::string>{kName});
    EXPECT_EQ(game.Store().VolumeMusic(), 0.3f);
}

TEST(ProfileDurability, KilledWhileSavingTheStoreHoldsAWholeState) {
    TempFolder temp;
    Random random(20240611);
    int lastSequence = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t saver = Spawn([&] {
            ::close(ready[0]);
            ProfileWorld game(temp);
            PlayerProfile& store = game.Store();
            if (store.ProfileArray().empty()) {
                store.CreateProfile(kName);
                store.SelectProfile(kName);
                *TMPlayerData::Current() = StateAt(0);
                store.SaveProfile();
                game.Step();
            }
            int sequence = TMPlayerData::Current()->playCount;
            const char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1) {
                throw std::runtime_error("the parent is gone");
            }
            for (int save = 0; save < kMaxSavesPerChild; ++save) {
                *TMPlayerData::Current() = StateAt(++sequence);
                store.SaveProfile();
                game.Step();  // the frame's flush writes the file
            }
        });
        ASSERT_GT(saver, 0);
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(random.Range(0, kMaxKillDelayMicroseconds)));
        ::kill(saver, SIGKILL);
        WaitFor(saver);
        ASSERT_TRUE(started) << "the saving process failed before its first save";

        LogCapture log;
        ProfileWorld game(temp);
        std::shared_ptr<TMPlayerData> read = TMPlayerData::Current();
        ASSERT_TRUE(read);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(*read, StateAt(read->playCount));
        EXPECT_GE(read->playCount, lastSequence);
        lastSequence = read->playCount;
    }
    for (const std::string& name : FolderNames(temp.Path())) {
        EXPECT_EQ(name.find(".broken"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace nk
