#include "config/overrides.h"

#include "core/utf8.h"

namespace omb_desktop::config {

void apply_overrides(DesktopConfig& settings, const SettingsOverrides& overrides) {
  if (overrides.base_url) settings.base_url = *overrides.base_url;
  if (overrides.profile) settings.profile = core::trimmed_or_none(*overrides.profile);
  if (overrides.tv) settings.tv_mode = true;
  // The side not asked for is left out of the clamp's answer.
  const WindowSize raised =
      clamp_window_size({overrides.width.value_or(0), overrides.height.value_or(0)});
  if (overrides.width) settings.window.width = raised.width;
  if (overrides.height) settings.window.height = raised.height;
}

}  // namespace omb_desktop::config
