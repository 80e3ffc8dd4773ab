#pragma once

namespace orvo::admin {

class Tfrmmain;

// Every feature of the maintenance client connects its commands here: adding
// a screen is one line in adminfeatures.cpp.
void RegisterAdminFeatures(Tfrmmain &main);

} // namespace orvo::admin
