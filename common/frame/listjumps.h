#pragma once

#include "common/frame/navigator.h"

namespace orvo::Jumps {

// Jumps to a list screen positioned on one row (the search opens its hits
// through them); the argument is the row's number.
inline const QString Products = QStringLiteral("products");
inline const QString Services = QStringLiteral("services");
inline const QString Employees = QStringLiteral("employees");

} // namespace orvo::Jumps
