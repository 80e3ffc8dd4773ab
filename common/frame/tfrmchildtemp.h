#pragma once

#include "common/frame/childscreen.h"

namespace orvo {

// The maintenance client's template: a child screen that keeps its tool-bar
// layout (ChildScreen::keepBarLayout).
class TFrmchildtemp : public ChildScreen
{
    Q_OBJECT
public:
    explicit TFrmchildtemp(const QString &menuTitle, QWidget *parent = nullptr)
        : ChildScreen(menuTitle, parent)
    {
        keepBarLayout();
    }
};

} // namespace orvo
