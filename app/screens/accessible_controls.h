// SPDX-License-Identifier: MIT
#pragma once

namespace fennory {

// Describes the window's own controls to screen readers as what they are: the sidebar as a tab
// list whose pages are tabs, the selected one marked; the popup buttons by their row's name
// (Qt names a combo box by its current entry on Linux); the About page's paragraph as one
// text. Installed once; later calls do nothing.
void useAccessibleControls();

} // namespace fennory
