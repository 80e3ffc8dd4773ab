#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace orvo {
class MessageSeam;
class TdmMain;
}

namespace orvo::admin {

// "请选择清除操作日志的条件": clears the whole log, or one operator's rows of
// a range of days on one computer (or, with no computer named, on any).
class TfrmClearLog : public QDialog
{
    Q_OBJECT
public:
    TfrmClearLog(TdmMain &dm, MessageSeam &messages, const QDate &today, QWidget *parent = nullptr);

    // Fills the operator and computer lists; a refusal is reported and the lists stay empty.
    void FormCreate();

    QRadioButton *rbAll() const { return m_rbAll; }
    QRadioButton *rbSelected() const { return m_rbSelected; }
    QComboBox *cbOperator() const { return m_cbOperator; }
    QComboBox *cbComputerName() const { return m_cbComputerName; }
    QDateEdit *dtpBegin() const { return m_dtpBegin; }
    QDateEdit *dtpEnd() const { return m_dtpEnd; }

public slots:
    // "确定(&O)".
    void btnOKClick();

private:
    void applyMode();
    bool clearAll();
    bool clearSelected();

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QRadioButton *m_rbAll;
    QRadioButton *m_rbSelected;
    QComboBox *m_cbOperator;
    QDateEdit *m_dtpBegin;
    QDateEdit *m_dtpEnd;
    QComboBox *m_cbComputerName;
    QList<QWidget *> m_selectiveControls;
};

} // namespace orvo::admin
