#pragma once

#include "common/kit/flatlistscreen.h"

namespace orvo::crm {

// The fee screen "费用信息管理": the newest fees in one grid.
class Tfrmfareman : public FlatListScreen
{
    Q_OBJECT
public:
    explicit Tfrmfareman(const ScreenContext &context, QWidget *parent = nullptr);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btntocustermClick();
};

} // namespace orvo::crm
