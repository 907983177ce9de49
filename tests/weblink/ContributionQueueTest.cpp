// Contributions are answered one at a time in arrival order while their passwords are checked
// and their files written off the state thread.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include <filesystem>

#include "app/PollEventLoop.h"
#include "calculation/Memories.h"
#include "weblink/ContributionFixture.h"
#include "weblink/WorkerThread.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::ContributionFixture;
using testing_support::ContributionForm;
using testing_support::Executor;
using testing_support::HeldWork;

// Held keeps each piece of off-thread work in fixture.held until FinishOldest runs it. An accepted
// storing contribution needs two pieces, the password check and then the file write, so the test
// can stop between them and look at the queue.
TEST(ContributionQueue, OneInFlightTheOthersWaitInArrivalOrder) {
  ContributionFixture fixture(Executor::Held);
  HeldWork& work = fixture.held;
  std::vector<int> answered;
  ContributionForm first;
  first.modify = "Ne=20";
  ContributionForm refused;  // answered without a password check, yet after the first
  refused.go = std::nullopt;
  ContributionForm third;
  third.modify = "Ne=";
  fixture.Start(first, 1, [&] { answered.push_back(1); });
  fixture.Start(refused, 2, [&] { answered.push_back(2); });
  fixture.Start(third, 3, [&] { answered.push_back(3); });
  EXPECT_TRUE(fixture.contributions().InFlight());
  EXPECT_EQ(fixture.contributions().Waiting(), 2u);
  // Only the first contribution has handed out work. The second is refusable without any work, yet
  // it must wait its turn, and the third's password check has not been started.
  EXPECT_EQ(work.held.size(), 1u);
  EXPECT_TRUE(answered.empty());

  // Meanwhile the state thread answers calculations.
  EXPECT_FALSE(fixture.Run("1+1").failure.has_value());

  work.FinishOldest();  // the first one's password
  EXPECT_TRUE(answered.empty()) << "its files are not written yet";
  EXPECT_EQ(work.held.size(), 1u);
  EXPECT_EQ(fixture.contributions().Waiting(), 2u);
  work.FinishOldest();  // its files
  EXPECT_THAT(answered, ElementsAre(1, 2)) << "the refused one followed at once";
  // The held piece is now the third contribution's password check, started as soon as the queue
  // moved on. The fourth FinishOldest call writes its files.
  EXPECT_EQ(work.held.size(), 1u);
  EXPECT_EQ(fixture.Answer(1).err, "SUCCESS!");
  EXPECT_EQ(fixture.Answer(2).err, "Transmission difficulties. Try sending less data.");
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Ne"), "20");
  work.FinishOldest();
  work.FinishOldest();
  EXPECT_THAT(answered, ElementsAre(1, 2, 3));
  EXPECT_FALSE(fixture.contributions().InFlight());
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Ne"), std::nullopt);  // deleted by the third
}

// Runs A plus B and reads the result back from the memory numbered MemoryCount, which is the one
// the run has just made.
double CalculatedSum(ContributionFixture& fixture) {
  EXPECT_FALSE(fixture.Run("<A>+<B>").failure.has_value());
  const Memories& memories = fixture.session->state.memories;
  return memories.Value(memories.MemoryCount());
}

TEST(ContributionQueue, WhileItsFilesAreWrittenCalculationsSeeTheDatabaseBeforeIt) {
  ContributionFixture fixture(Executor::Held);
  ContributionForm form;
  form.type = "Misc";
  form.modify = "A=1\r\nB=2";
  // Send returns a finished answer even with the Held executor, so nothing is pending before the
  // second contribution starts.
  ASSERT_EQ(fixture.Send(form).err, "SUCCESS!");
  EXPECT_EQ(CalculatedSum(fixture), 3);
  form.modify = "A=10\r\nB=20";
  bool answered = false;
  fixture.Start(form, 8, [&] { answered = true; });
  fixture.held.FinishOldest();  // the password
  ASSERT_EQ(fixture.held.held.size(), 1u);
  EXPECT_FALSE(answered);
  EXPECT_EQ(fixture.Contributed("Contributed-Misc", "A"), "1");
  EXPECT_EQ(CalculatedSum(fixture), 3) << "none of the contribution before it is written";
  fixture.held.FinishOldest();  // its files
  EXPECT_TRUE(answered);
  EXPECT_EQ(fixture.Answer(8).err, "SUCCESS!");
  // The sum was also calculated while the write was pending, giving 1+2=3. Once the files are
  // written the same expression must give 10+20=30, so values looked up earlier may not be reused.
  EXPECT_EQ(CalculatedSum(fixture), 30) << "the memory made meanwhile stood for the values before";
}

// A file that cannot be replaced when the contribution's writing runs: the answer says so, the
// other file is as it was (put back, or never written), and no temporary file is left.
TEST(ContributionQueue, AFileThatCannotBeWrittenOffTheStateThreadUndoesTheContribution) {
  struct Case {
    const char* file;
    const char* err;
  };
  for (const Case& c :
       {Case{"TORVANEC.INI", "The contributed file could not be written; nothing was changed"},
        Case{"TORVANEP.INI", "The password file could not be written; nothing was changed"}}) {
    ContributionFixture fixture(Executor::Held);
    ContributionForm form;
    form.modify = "N2=28";
    ASSERT_EQ(fixture.Send(form).err, "SUCCESS!");  // both files exist
    const ContributionFixture::Files before = fixture.DatabaseFiles();
    // The old=new password makes this contribution change the password file as well as the
    // contributed values, so a failure in either file has something to undo in the other.
    form.pass = "secret-ann=changed";
    form.modify = "O2=32\r\nN2=";
    fixture.Start(form, 8);
    fixture.held.FinishOldest();  // the password
    // The swap must come after the password check and before the write. A directory under the
    // file's name cannot be replaced by a file, so exactly this step fails.
    std::filesystem::remove(fixture.directory.File(c.file));
    std::filesystem::create_directory(fixture.directory.File(c.file));
    fixture.held.FinishOldest();  // the files
    EXPECT_EQ(fixture.Answer(8).err, c.err) << c.file;
    EXPECT_EQ(fixture.Answer(8).mess, "") << c.file;
    const ContributionFixture::Files after = fixture.DatabaseFiles();
    // The first member of the pair belongs to TORVANEC.INI and the second to TORVANEP.INI. The
    // blocked file is now a directory, so only the other one is compared.
    EXPECT_EQ(std::string(c.file) == "TORVANEC.INI" ? after.second : after.first,
              std::string(c.file) == "TORVANEC.INI" ? before.second : before.first)
        << c.file;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.directory.Path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << c.file;
    }
  }
}

TEST(ContributionQueue, WorkerThreadHashesOffTheLoopAndFinishesOnIt) {
  PollEventLoop loop;  // outlives the worker
  ContributionFixture fixture;
  fixture.contributions().UseWorkerThread(loop);
  const std::thread::id stateThread = std::this_thread::get_id();
  std::vector<std::thread::id> answeredOn;
  ContributionForm form;
  form.modify = "Ar=40";
  // Posting makes both Start calls run inside the loop on the state thread, which is where the
  // answers must arrive too.
  loop.Post([&] {
    fixture.Start(form, 1, [&] { answeredOn.push_back(std::this_thread::get_id()); });
    fixture.Start(form, 2, [&] {
      answeredOn.push_back(std::this_thread::get_id());
      // Answers keep arrival order, so the second is the last and may end the loop. Without this
      // call Run would not return.
      loop.Quit();
    });
    EXPECT_TRUE(fixture.contributions().InFlight());  // not answered before the loop turns
  });
  loop.Run();
  EXPECT_THAT(answeredOn, ElementsAre(stateThread, stateThread));
  EXPECT_EQ(fixture.Answer(1).err, "SUCCESS!");
  EXPECT_EQ(fixture.Answer(2).err, "SUCCESS!");
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Ar"), "40");
}

}  // namespace
}  // namespace torvane
