// Where the program's texts go: the console program always prints; the windowed one prints
// only where it was redirected, and shows the rest in a message box.
#include "app/front.h"

#include <gtest/gtest.h>

namespace omb_desktop::app {
namespace {

TEST(Front, TheWindowedProgramPrintsOnlyWhereItWasRedirected) {
  struct Case {
    Subsystem subsystem;
    StreamKind stream;
    Destination destination;
  };
  const Case cases[] = {
      // The console program as ever, even without a stream (the write then fails).
      {Subsystem::Console, StreamKind::Device, Destination::Stream},
      {Subsystem::Console, StreamKind::FileOrPipe, Destination::Stream},
      {Subsystem::Console, StreamKind::None, Destination::Stream},
      // Started from a shortcut or Explorer there is no stream; started from a console
      // it has none of its own either.
      {Subsystem::Windowed, StreamKind::None, Destination::MessageBox},
      {Subsystem::Windowed, StreamKind::Device, Destination::MessageBox},
      {Subsystem::Windowed, StreamKind::FileOrPipe, Destination::Stream},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(destination(c.subsystem, c.stream), c.destination)
        << static_cast<int>(c.subsystem) << " " << static_cast<int>(c.stream);
  }
}

TEST(Front, OnlyTheWindowedProgramWithNothingRedirectedMakesAConsoleForTheTerminalBrowser) {
  using enum StreamKind;
  const StreamKind kinds[] = {None, Device, FileOrPipe};
  for (StreamKind in : kinds) {
    for (StreamKind out : kinds) {
      EXPECT_FALSE(needs_own_console(Subsystem::Console, in, out));
      EXPECT_EQ(needs_own_console(Subsystem::Windowed, in, out),
                in != FileOrPipe && out != FileOrPipe)
          << static_cast<int>(in) << " " << static_cast<int>(out);
    }
  }
}

TEST(Front, AMessageBoxShowsThePrintedTextUnderTheProductName) {
  const std::string report =
      "Error: failed to parse config at C:\\x\\desktop.json: bad\n\nCaused by:\n    bad\n";
  EXPECT_EQ(message_box_content(Channel::Error, report),
            (MessageBoxContent{.title = "Ombrevale",
                               .text = report.substr(0, report.size() - 1),
                               .icon = MessageIcon::Error}));
  EXPECT_EQ(
      message_box_content(Channel::Output, "omb-desktop 0.14.0\n"),
      (MessageBoxContent{
          .title = "Ombrevale", .text = "omb-desktop 0.14.0", .icon = MessageIcon::Information}));
  // Only the one final line feed goes; a text without one is shown as it is.
  EXPECT_EQ(message_box_content(Channel::Output, "a\n\n").text, "a\n");
  EXPECT_EQ(message_box_content(Channel::Output, "a").text, "a");
}

}  // namespace
}  // namespace omb_desktop::app
