// Contributions are answered one at a time in arrival order while their passwords are checked
// off the state thread.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "app/PollEventLoop.h"
#include "weblink/ContributionFixture.h"
#include "weblink/OffThreadWork.h"
#include "weblink/WorkerThread.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::ContributionFixture;
using testing_support::ContributionForm;

// Holds the work until the test lets it run.
class HeldWork : public OffThreadWork {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    held.emplace_back(std::move(work), std::move(done));
  }
  void FinishOldest() {
    auto [work, done] = std::move(held.front());
    held.pop_front();
    work();
    done();
  }
  std::deque<std::pair<std::function<void()>, std::function<void()>>> held;
};

TEST(ContributionQueue, OneInFlightTheOthersWaitInArrivalOrder) {
  ContributionFixture fixture;
  HeldWork work;
  fixture.contributions().UseWork(work);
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
  EXPECT_EQ(work.held.size(), 1u);
  EXPECT_TRUE(answered.empty());

  // Meanwhile the state thread answers calculations.
  EXPECT_FALSE(fixture.Run("1+1").failed);

  work.FinishOldest();
  EXPECT_THAT(answered, ElementsAre(1, 2));  // the refused one followed at once
  EXPECT_EQ(work.held.size(), 1u);
  EXPECT_EQ(fixture.Answer(1).err, "SUCCESS!");
  EXPECT_EQ(fixture.Answer(2).err, "Transmission difficulties. Try sending less data.");
  work.FinishOldest();
  EXPECT_THAT(answered, ElementsAre(1, 2, 3));
  EXPECT_FALSE(fixture.contributions().InFlight());
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Ne"), std::nullopt);  // deleted by the third
}

TEST(ContributionQueue, WorkerThreadHashesOffTheLoopAndFinishesOnIt) {
  PollEventLoop loop;  // outlives the worker
  ContributionFixture fixture;
  fixture.contributions().UseWorkerThread(loop);
  const std::thread::id stateThread = std::this_thread::get_id();
  std::vector<std::thread::id> answeredOn;
  ContributionForm form;
  form.modify = "Ar=40";
  loop.Post([&] {
    fixture.Start(form, 1, [&] { answeredOn.push_back(std::this_thread::get_id()); });
    fixture.Start(form, 2, [&] {
      answeredOn.push_back(std::this_thread::get_id());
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
