#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::crm {

struct AccountValues;

// The account dialog "帐号信息": a customer's bank and invoice data. It edits
// the customer's row, or a new one when `exists` is false; "确  定" stores it,
// any other way out leaves the stored data as it was.
//
// Object names: lbltitle, lblcusterm, edtbasebank, edtbasecount,
// edtsecondbank, edtsecondcount, edtzzsname, edtzzsnum, edtzzsbank,
// edtzzscount, edtzzstel, edtzzsaddr, edtbz, btnok, btncancel.
class Tfrmnewacount : public QDialog
{
    Q_OBJECT
public:
    Tfrmnewacount(TdmMain &dm, MessageSeam &messages, const QString &idnum, const QString &customerName, bool exists,
                  QWidget *parent = nullptr);

    bool exists() const { return m_exists; }

public slots:
    void btnokClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFields(const QString &customerName);
    void load();
    AccountValues values() const;

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QString m_idnum;
    bool m_exists;

    QLabel *lbltitle;
    QLabel *lblcusterm;
    QLineEdit *edtbasebank;
    QLineEdit *edtbasecount;
    QLineEdit *edtsecondbank;
    QLineEdit *edtsecondcount;
    QLineEdit *edtzzsname;
    QLineEdit *edtzzsnum;
    QLineEdit *edtzzsbank;
    QLineEdit *edtzzscount;
    QLineEdit *edtzzstel;
    QLineEdit *edtzzsaddr;
    QLineEdit *edtbz;
    QPushButton *btnok;
    QPushButton *btncancel;
};

} // namespace orvo::crm
