// SPDX-License-Identifier: MIT
// Stands in for host/mac/main_app_window_mac.mm in the Mac source set: the window keeps Qt's
// look, and the activation policy is only remembered, for the tests to read.
#include "mac/main_app_window_mac.h"

#include "activation_policy.h"

namespace mac {

static ActivationPolicy s_policy = ActivationPolicy::unchanged;
static int s_activations = 0;

void styleMainWindow(QWidget *)
{
}

void becomeAccessory()
{
    s_policy = ActivationPolicy::accessory;
}

void becomeRegular()
{
    s_policy = ActivationPolicy::regular;
    ++s_activations;
}

ActivationPolicy standInActivationPolicy()
{
    return s_policy;
}

int standInActivations()
{
    return s_activations;
}

} // namespace mac
