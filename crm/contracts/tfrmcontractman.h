#pragma once

#include "common/kit/flatlistscreen.h"

namespace orvo::crm {

// The contract screen "合同管理": the newest contracts in one grid.
class Tfrmcontractman : public FlatListScreen
{
    Q_OBJECT
public:
    explicit Tfrmcontractman(const ScreenContext &context, QWidget *parent = nullptr);

public slots:
    void btnnewClick();
    void btnmodClick();
    void btndelClick();
    void btntocustomClick();
};

} // namespace orvo::crm
