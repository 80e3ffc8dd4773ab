#pragma once

namespace orvo::crm {

class Tfrmmain;

// Every feature of the CRM client connects its commands, side-bar items and
// jumps here: adding a screen is one line in crmfeatures.cpp.
void RegisterCrmFeatures(Tfrmmain &main);

} // namespace orvo::crm
