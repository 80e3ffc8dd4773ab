#pragma once

#include "common/kit/flatlistscreen.h"

namespace orvo::crm {

// The service screen "服务信息管理": every service record in one grid.
class Tfrmserviceman : public FlatListScreen
{
    Q_OBJECT
public:
    explicit Tfrmserviceman(const ScreenContext &context, QWidget *parent = nullptr);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
};

} // namespace orvo::crm
