#pragma once

#include "common/frame/tmainframe.h"

namespace orvo::crm {

// The main window of the CRM client.
class Tfrmmain : public TMainFrame
{
    Q_OBJECT
public:
    explicit Tfrmmain(QWidget *parent = nullptr);
};

} // namespace orvo::crm
