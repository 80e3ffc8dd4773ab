#pragma once

#include "common/frame/tmainframe.h"

namespace orvo::admin {

// The main window of the maintenance client.
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    explicit Tfrmmain(QWidget *parent = nullptr);
};

} // namespace orvo::admin
