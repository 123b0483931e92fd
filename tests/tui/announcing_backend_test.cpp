/*
 * Checks that AnnouncingBackend passes each call to the catalogue it wraps and, before each call
 * that makes a request, hands a status line to its callback.
 */
#include "tui/announcing_backend.h"

#include "tui/fake_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using testing::FakeBackend;

// Every request that blocks is announced before it is made, in the order asked; what
// makes no request is not.
TEST(AnnouncingBackend, SaysWhatIsLoadingBeforeEachRequest) {
  FakeBackend inner;
  std::vector<std::string> log;
  AnnouncingBackend backend(inner, [&](std::string status) {
    // Stamping each status with how many calls the inner catalogue has seen shows the order:
    // "after 0 calls" means the Films load was announced before it was forwarded.
    log.push_back(fmt::format("{} (after {} calls)", status, inner.calls.size()));
  });
  (void)backend.load_tab(TabKind::Films, "");
  (void)backend.load_tab(TabKind::Search, "  ");
  (void)backend.load_tab(TabKind::Search, "harb");
  (void)backend.load_profiles();
  (void)backend.resolve_activation(testing::item("7", "Night Harbour"));
  (void)backend.load_book_text("https://example.org/book.txt", true);
  // The blank Search query ("  ") and set_profile get no status line, yet both still appear in
  // inner.calls; the book load with strip_html true is logged as "html".
  backend.set_profile("kids");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Loading /api/v1/titles ... (after 0 calls)",
                     "Loading /api/v1/search ... (after 2 calls)",
                     "Loading profiles from /api/v1/profiles ... (after 3 calls)",
                     "Opening Night Harbour ... (after 4 calls)",
                     "Loading book text from https://example.org/book.txt ... (after 5 calls)",
                 }));
  // Everything reaches the catalogue behind it unchanged.
  EXPECT_EQ(inner.calls,
            (std::vector<std::string>{
                "load_tab Films ''", "load_tab Search '  '", "load_tab Search 'harb'",
                "load_profiles", "resolve_activation 7",
                "load_book_text https://example.org/book.txt html", "set_profile kids"}));
}

}  // namespace
}  // namespace omb_desktop::tui
