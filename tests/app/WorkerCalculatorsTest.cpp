/*
 * Checks calculators that answer decoded web requests from many threads without touching the
 * window's session state. A query goes through Fields, then Answer calculates it and fills the
 * template page, whose text the tests search. The files of the database are still shared, so a
 * change made by another program must show in the next answer. The last test looks at the sharing
 * below that, where several stores use one parsed document.
 */
#include "app/WorkerCalculators.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/Session.h"
#include "support/DatabaseFixture.h"
#include "text/QueryString.h"

namespace torvane {
namespace {

using testing::HasSubstr;

// Wraps the query in a request line and decodes it, so callers must pass it percent-encoded.
std::string Fields(const std::string& query) {
  return DecodeQueryString("0 GET /calc?" + query + " HTTP/1.1");
}

class WorkerCalculatorsTest : public testing::Test {
 protected:
  // The calculators member is built before this body runs, so the template is there only from now
  // on, in time for the first Answer.
  WorkerCalculatorsTest() { fixture.directory.Write("torvane.ht_", "%%err%%|x=%%x%%|%%smem%%"); }

  testing_support::DatabaseFixture fixture;
  WorkerCalculators calculators{*fixture.session, fixture.directory.File("torvane.ht_")};
};

// The request brings its own x, and 20*2+1 gives 41; with the window's 5 it would be 11.
// Afterwards the window's X must still be 5.
TEST_F(WorkerCalculatorsTest, AnswersInAStateOfItsOwnAndLeavesTheWindowAlone) {
  fixture.Run("5");
  EXPECT_THAT(calculators.Answer(Fields("CALC=X*2%2B1&x=20")), HasSubstr("x=41|"));
  EXPECT_THAT(fixture.MemoryLines(), testing::ElementsAre("M1: 5\t5"));
  EXPECT_EQ(fixture.session->state.shown.X(), 5);
}

// Another server on the same folder adds a category of contributed values: the next request
// finds its values, as the key lists follow the files.
TEST_F(WorkerCalculatorsTest, KeyListsFollowFilesAnotherProgramChanged) {
  // Asking before the file exists makes the calculators look NEWX up in vain once, so an outdated
  // key list would show in the second request.
  EXPECT_THAT(calculators.Answer(Fields("CALC=%3CNEWX%3E")), HasSubstr("constant &lt;NEWX&gt;"));
  fixture.directory.Write("TORVANEC.INI",
                          "[Contributed]\nNew=|other@example.org\n[Contributed-New]\nNEWX=7\n");
  EXPECT_THAT(calculators.Answer(Fields("CALC=%3CNEWX%3E")), HasSubstr("x=7|"));
}

// Each thread calculates 50 times and keeps the last page only, in an element of its own, so the
// vector needs no lock.
TEST_F(WorkerCalculatorsTest, ManyThreadsAtOnceEachGetTheirOwnAnswer) {
  std::vector<std::thread> threads;
  std::vector<std::string> answers(16);
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < 50 && answers[static_cast<std::size_t>(i)].empty(); ++k) {
        const std::string query = "CALC=" + std::to_string(i) + "*%3CPI%3E&x=0";
        const std::string page = calculators.Answer(Fields(query));
        if (k == 49) answers[static_cast<std::size_t>(i)] = page;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int i = 1; i < 16; ++i) {
    EXPECT_THAT(answers[static_cast<std::size_t>(i)],
                HasSubstr("x=" + GeneralNumberText(i * 3.14159265358979) + "|"))
        << i;
  }
}

TEST(SharedIniDocuments, StoresOfSeveralThreadsShareOneParseOfOneContent) {
  testing_support::TempDirectory directory;
  directory.Write("a.ini", "[s]\nk=1\n");
  SharedIniDocuments shared;
  IniFileStore first(shared), second(shared);
  const IniDocument& one = first.Load(directory.File("a.ini"));
  // Addresses are compared, not contents: equal ones prove that both stores hold the same parsed
  // document.
  EXPECT_EQ(&one, &second.Load(directory.File("a.ini")));
  ASSERT_TRUE(first.Update(directory.File("a.ini"),
                           [](IniDocument& document) { return document.SetValue("s", "k", "2"); }));
  const IniDocument& written = second.Load(directory.File("a.ini"));
  EXPECT_EQ(written.Value("s", "k"), "2") << "a write of one store is seen by the other";
  EXPECT_EQ(&written, &first.Load(directory.File("a.ini"))) << "and not parsed again";
}

}  // namespace
}  // namespace torvane
