/*
 * Assembles the manual page's prose and renders it, with the command's option table, into roff; it
 * also renders the completion scripts from that table alone. manual_content fills a ManPage: a
 * description made of paragraphs and one entry list, then titled sections appended in a fixed
 * order, each holding paragraphs or an entry list. Most of it is fixed text. The Linux paragraph
 * on the window's browser is built at run time from the window module's launcher candidates and
 * Flatpak browser ids, so the page names the same browsers the launcher looks for.
 */
#include "app/manual.h"

#include "app/cli.h"
#include "core/platform.h"
#include "window/flatpak.h"
#include "window/launcher.h"

#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::app {

namespace {

using cli::Entry;
using cli::EntryList;
using cli::ManSection;
using cli::Paragraph;

// "a, b and c".
template <typename Names>
std::string listed(const Names& names) {
  // Copying into a vector of views lets any range of strings or views be listed and gives the
  // count needed to find the last item; the views are used only while `names` is alive.
  const std::vector<std::string_view> all(std::begin(names), std::end(names));
  std::string out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // " and " goes before the last item and ", " before every other one but the first. For {a, b,
    // c}, i = 1 adds ", ", and i = 2, where i + 1 equals the size 3, adds " and ". One name gives
    // just that name, two give "a and b", and an empty range gives an empty string.
    if (i > 0) out += i + 1 == all.size() ? " and " : ", ";
    out += all[i];
  }
  return out;
}

}  // namespace

// Builds a fresh page on each call with nothing cached, so each call queries the window module's
// lists anew.
cli::ManPage manual_content() {
  cli::ManPage page;
  // The entry list's order, --energy, --print-url, --tui, then none, is the order in which run_job
  // tests the options, which is what "the first of these wins" means; changing one order means
  // changing the other.
  page.description = {
      Paragraph{"omb-desktop gives the Ombrevale media site a place on the desktop. By default it "
                "opens the site in a window of its own: a Chromium-family browser started in "
                "application mode, with a private browser profile, a fixed window size and the "
                "window class ombrevale-desktop. With --tui it browses the site's catalogue in the "
                "terminal instead, plays streams in a local media player (mpv, VLC, ffplay or "
                "IINA) and shows book texts in a reader of its own. With --energy it reads the "
                "processor's hardware energy counters."},
      Paragraph{"Each run does one job. When several of the options that choose a job are given, "
                "the first of these wins and the others are ignored:"},
      EntryList{{
          {"--energy", "Print the energy counters. The settings are neither read nor written."},
          {"--print-url",
           "Print the address the window would open. The settings are read and never written; "
           "--tv adds TV mode to the address only."},
          {"--tui", "Run the terminal browser."},
          {"(none of them)", "Open the desktop window."},
      }},
      Paragraph{"The terminal browser and the window save the settings file (see FILES) before "
                "they start, with --url, --profile and --tv applied, and the window also with "
                "--width and --height, so that later runs keep them. A --profile of only blanks "
                "removes the stored profile."},
  };

  // The Linux paragraph joins fixed text with two listed() calls, so the browsers and Flatpak ids
  // it names follow the window module's lists; the macOS list and the browser switches below are
  // fixed text and need a hand edit when the launcher changes.
  page.sections.push_back(ManSection{
      "The window's browser",
      {
          Paragraph{
              "On Linux the window opens in the first of these that is found: the browser named "
              "by preferred_browser in the settings file; then, looked for on PATH, " +
              listed(window::fixed_launcher_candidates(core::Platform::Linux)) +
              "; then the same browsers installed as Flatpaks (" +
              listed(window::flatpak_browser_ids()) +
              "), by the commands Flatpak exports into the exports/bin folder of the user's "
              "installation ($FLATPAK_USER_DIR, else $XDG_DATA_HOME/flatpak, else "
              "~/.local/share/flatpak), then of the system's ($FLATPAK_SYSTEM_DIR, else "
              "/var/lib/flatpak). When none is found, the address is handed to xdg-open, and "
              "the site opens as an ordinary tab of the default browser; the program does not "
              "wait for it. Without xdg-open either, the program ends with an error that names "
              "what to install."},
          Paragraph{"On macOS the list is the preferred browser, the DesktopShell program that "
                    "OMB_DESKTOP_SHELL names or that lies beside the executable, then Microsoft "
                    "Edge, Google Chrome, Brave Browser and Chromium in /Applications."},
          Paragraph{"The browser is started with --app, --window-size, --class=ombrevale-desktop, "
                    "--user-data-dir (the browser profile, see FILES), --no-first-run and "
                    "--no-default-browser-check; on Linux, when a GPU render node exists, also "
                    "with the switches for hardware video decoding, under Wayland together with "
                    "those of the Ozone platform. The program waits for the window to close."},
          Paragraph{"On Linux one window runs per user: while it is open, another start ends with "
                    "an error, unless --new-window is given. The window needs a graphical session, "
                    "that is DISPLAY or WAYLAND_DISPLAY set."},
      }});

  // run_job makes the choice described here as --interactive or the settings' tui_interactive, so
  // the text's "or" matches that test.
  page.sections.push_back(ManSection{
      "The terminal browser",
      {
          Paragraph{"By default the terminal browser reads the terminal line by line, so every key "
                    "is followed by Enter, and draws its screen from the top-left corner."},
          Paragraph{"With --interactive, or with \"tui_interactive\": true in the settings file, "
                    "it acts on every key at once, fills the whole terminal on its alternate "
                    "screen, draws again when the terminal is resized, and leaves the terminal as "
                    "it found it however it ends (q, Ctrl-C, the end of input, an error or a "
                    "signal). Ctrl-Z suspends it and fg brings it back. Home and End go to the "
                    "first and the last item. The selected row is shown in reverse video unless "
                    "NO_COLOR is set. This holds only when standard input and output are both "
                    "terminals; otherwise the browser reads line by line as usual."},
      }});

  // Status 1 is what run_job's fail returns. Status 2 is whatever the parser's Exit carries for a
  // usage error, which run_job returns unchanged; 4294967295 is the largest std::uint32_t, the
  // type of Cli's width and height.
  page.sections.push_back(ManSection{
      "Exit status",
      {EntryList{{
          {"0",
           "The job succeeded: the help, the version, the energy report (whether the counters "
           "could be read or not) or the address was printed, the terminal browser was left, or "
           "the window was closed (or the address handed to the default browser)."},
          {"1",
           "The job failed: the settings file could not be read, parsed or written, the address "
           "could not be built, the window could not be opened, another window is open, or the "
           "terminal browser failed. A report starting with \"Error:\" is written to standard "
           "error, followed by its causes."},
          {"2",
           "The command line is wrong: an unknown option or any other word, an option given "
           "twice, a missing value, a value given to an option that takes none, a --width or "
           "--height that is not a whole number from 0 to 4294967295, or a text value that is "
           "not valid UTF-8. The error and the usage line are written to standard error."},
      }}}});

  // Every path in this section and the next is fixed text, not taken from the code that finds the
  // files, so moving the settings file or the lock means editing these entries too.
  page.sections.push_back(ManSection{
      "Files",
      {EntryList{{
          {"$XDG_CONFIG_HOME/ombrevale/desktop.json",
           "The settings on Linux when XDG_CONFIG_HOME is an absolute path; otherwise "
           "~/.config/ombrevale/desktop.json, the home folder being HOME, or the one the user "
           "database names when HOME is not an absolute path. On macOS the settings are "
           "~/Library/Application Support/Ombrevale/desktop.json, on Windows "
           "%APPDATA%\\Ombrevale\\desktop.json (else under %USERPROFILE%\\AppData\\Roaming). "
           "--config names another file. A missing or blank file stands for the defaults; the "
           "file is always written whole, through a temporary file in the same folder."},
          {"browser-profile",
           "The folder beside the settings file (~/.config/ombrevale/browser-profile by default) "
           "that holds the window's private browser profile."},
          {"$XDG_RUNTIME_DIR/ombrevale-desktop.lock",
           "The lock that keeps one window per user on Linux. When XDG_RUNTIME_DIR is not an "
           "absolute path it is ombrevale-desktop-UID.lock in the temporary folder (TMPDIR, "
           "else /tmp), UID being the user's numeric id. It holds the process id of the "
           "window's owner and stays in place after the window has closed; a lock file with "
           "other links (a hard link to another file) is refused."},
          {"/sys/class/powercap/intel-rapl*/energy_uj",
           "The energy counters that --energy reads. Since Linux 5.10 only root may read them."},
      }}}});

  // A term may name several variables in one string; these entries are prose and read no variable
  // themselves.
  page.sections.push_back(ManSection{
      "Environment",
      {EntryList{{
          {"XDG_CONFIG_HOME, HOME", "Where the settings file lies (see FILES)."},
          {"XDG_RUNTIME_DIR", "Where the lock lies (see FILES)."},
          {"TMPDIR",
           "The temporary folder, where the lock lies when XDG_RUNTIME_DIR is not an absolute "
           "path."},
          {"PATH",
           "Where the browsers, xdg-open and the media players are looked for: in its absolute "
           "folders only (an empty or relative entry, such as the current folder, is skipped), "
           "and only files you may execute count."},
          {"NO_COLOR",
           "When set and not empty, the interactive terminal browser shows the selected row "
           "without reverse video (see THE TERMINAL BROWSER)."},
          {"FLATPAK_USER_DIR, XDG_DATA_HOME, FLATPAK_SYSTEM_DIR",
           "Where the Flatpak installations lie whose browsers may open the window (see THE "
           "WINDOW'S BROWSER)."},
          {"DISPLAY, WAYLAND_DISPLAY",
           "The graphical session the window needs on Linux; with WAYLAND_DISPLAY set the "
           "browser is told about Wayland when it decodes video on the GPU."},
          {"https_proxy, http_proxy, all_proxy, no_proxy",
           "Read by libcurl for the terminal browser's requests on Linux and macOS."},
          {"OMB_DESKTOP_SHELL", "On macOS, the desktop shell program to open the window with."},
          {"APPDATA, USERPROFILE",
           "On Windows, where the settings file lies. Like every folder above, each counts only "
           "as an absolute path: an empty or relative value is ignored as if unset."},
      }}}});

  // Nothing ties these command lines to command_spec(), so a renamed option must be changed here
  // by hand.
  page.sections.push_back(ManSection{
      "Examples",
      {EntryList{{
          {"omb-desktop", "Open the site in its window."},
          {"omb-desktop --tv --width 1920 --height 1080",
           "Open the window in TV mode, 1920 by 1080 pixels, and keep both for later runs."},
          {"omb-desktop --tui --profile kids",
           "Browse the catalogue in the terminal as the profile \"kids\", and keep the profile."},
          {"omb-desktop --print-url --tv", "Print the address of TV mode, changing nothing."},
          {"omb-desktop --config ./test.json --url https://localhost:8443 --print-url",
           "Print the address from another settings file and another site."},
          {"sudo omb-desktop --energy",
           "Read the energy counters, which only root may read on Linux 5.10 and later."},
      }}}});

  // The last section is a single paragraph of cross-references in the name(section) form.
  page.sections.push_back(ManSection{
      "See also",
      {Paragraph{"chromium(1), google-chrome(1), xdg-open(1), flatpak(1), mpv(1), vlc(1)"}}});
  // Returned by value, with its sections in the order they were pushed: the window's browser, the
  // terminal browser, exit status, files, environment, examples and see also.
  return page;
}

// The options part of the page comes from command_spec() and the rest from manual_content(), which
// is rebuilt on each call.
std::string man_page() {
  return cli::render_man_page(command_spec(), manual_content());
}

// Only the option table reaches a completion script; none of the manual's prose is used.
std::string completion_script(cli::Shell shell) {
  return cli::render_completion(command_spec(), shell);
}

}  // namespace omb_desktop::app
