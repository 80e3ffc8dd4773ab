#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {
class TDataSet;
} // namespace orvo

namespace orvo::crm {

// The customer card "用户详细信息": the current customer of the screen's data
// set, read-only, following the cursor. A window of its own, not modal; it
// frees itself when closed or when the data set goes away.
//
// Object names: lblcusterm, edt + column (edtkeyword, edtweb, edtcountry,
// edtemail, edtgjqh, edtcsrc, edtprovice, edtvocation, edtcity, edtctype,
// edtpostcode, edtcstate, edtqh, edtaddress, edtyinput, edtsmsgate, edttel,
// edtfax), memobz, btnclose.
class Tfrmcustermprop : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrmcustermprop(TDataSet &customers, QWidget *parent = nullptr);

    // Shows the data set's current row again.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFields();

    QPointer<TDataSet> m_customers;
    QLabel *lblcusterm;
    QList<QPair<QString, QLineEdit *>> m_fields;
    QPlainTextEdit *memobz;
};

} // namespace orvo::crm
