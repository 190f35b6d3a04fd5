// SPDX-License-Identifier: MIT
#pragma once

// What the stand-in for host/mac/main_app_window_mac.mm was last asked to make of the
// application, for the Mac source set's tests: AppKit's activation policy and its activation.
namespace mac {

enum class ActivationPolicy { unchanged, regular, accessory };

ActivationPolicy standInActivationPolicy();
// How many times the application was asked to come to the front.
int standInActivations();

} // namespace mac
