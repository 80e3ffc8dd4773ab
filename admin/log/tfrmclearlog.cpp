#include "admin/log/tfrmclearlog.h"

#include "admin/log/logstore.h"
#include "common/data/dberror.h"
#include "common/ui/messageseam.h"
#include "common/widgets/formdialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace orvo::admin {

namespace {

const QString ClearFailed = QStringLiteral("清除日志失败，请与系统管理员联系！");

QDateEdit *dateEdit(const QString &name, const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
    return edit;
}

QComboBox *editableCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setMinimumWidth(200);
    return combo;
}

} // namespace

TfrmClearLog::TfrmClearLog(TdmMain &dm, MessageSeam &messages, const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("TfrmClearLog"));
    setWindowTitle(QStringLiteral("请选择清除操作日志的条件"));
    auto *group = new QGroupBox(QStringLiteral("请选择条件"), this);
    m_rbAll = new QRadioButton(QStringLiteral("清除所有操作日志"), group);
    m_rbSelected = new QRadioButton(QStringLiteral("清除指定操作员及指定时间范围内的日志"), group);
    m_cbOperator = editableCombo(QStringLiteral("cbOperator"), group);
    m_dtpBegin = dateEdit(QStringLiteral("dtpBegin"), today.addDays(-1), group);
    m_dtpEnd = dateEdit(QStringLiteral("dtpEnd"), today, group);
    m_cbComputerName = editableCombo(QStringLiteral("cbComputerName"), group);

    auto *operatorLabel = new QLabel(QStringLiteral("操作人员:"), group);
    auto *dateLabel = new QLabel(QStringLiteral("指定日期:"), group);
    auto *toLabel = new QLabel(QStringLiteral("到"), group);
    auto *computerLabel = new QLabel(QStringLiteral("计算机名:"), group);
    m_selectiveControls = {operatorLabel, m_cbOperator, dateLabel, m_dtpBegin, toLabel, m_dtpEnd, computerLabel,
                           m_cbComputerName};

    auto *grid = new QGridLayout(group);
    grid->addWidget(m_rbAll, 0, 0, 1, 4);
    grid->addWidget(m_rbSelected, 1, 0, 1, 4);
    grid->addWidget(operatorLabel, 2, 0);
    grid->addWidget(m_cbOperator, 2, 1, 1, 3);
    grid->addWidget(dateLabel, 3, 0);
    grid->addWidget(m_dtpBegin, 3, 1);
    grid->addWidget(toLabel, 3, 2);
    grid->addWidget(m_dtpEnd, 3, 3);
    grid->addWidget(computerLabel, 4, 0);
    grid->addWidget(m_cbComputerName, 4, 1, 1, 3);

    LayOutFormDialog(*this, group, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"), [this] { btnOKClick(); })
        ->setDefault(true);

    connect(m_rbAll, &QRadioButton::toggled, this, &TfrmClearLog::applyMode);
    m_rbAll->setChecked(true);
    applyMode();
}

void TfrmClearLog::FormCreate()
{
    try {
        m_cbOperator->addItems(LogOperators(m_dm));
        m_cbComputerName->addItems(LogComputers(m_dm));
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error);
    }
    m_cbOperator->setCurrentIndex(-1);
    m_cbComputerName->setCurrentIndex(-1);
}

void TfrmClearLog::applyMode()
{
    const bool selective = m_rbSelected->isChecked();
    for (QWidget *control : std::as_const(m_selectiveControls))
        control->setEnabled(selective);
}

void TfrmClearLog::btnOKClick()
{
    if (m_rbSelected->isChecked()) {
        if (clearSelected())
            accept();
    } else {
        clearAll();
    }
}

// The dialog opens on this choice, so one stray Enter must not wipe the log.
bool TfrmClearLog::clearAll()
{
    if (!m_messages.AskConfirm(QStringLiteral("确认要清除所有操作日志吗？")))
        return false;
    try {
        ClearWholeLog(m_dm);
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, ClearFailed);
        return false;
    }
    m_messages.ShowInfo(QStringLiteral("清除日志成功！"));
    return true;
}

bool TfrmClearLog::clearSelected()
{
    const QString operatorName = m_cbOperator->currentText();
    if (operatorName.trimmed().isEmpty()) {
        m_messages.ShowInfo(QStringLiteral("您还没有选择操作员！"));
        m_cbOperator->setFocus();
        return false;
    }
    try {
        ClearLogOf(m_dm, operatorName, m_dtpBegin->date(), m_dtpEnd->date(), m_cbComputerName->currentText());
    } catch (const DbError &error) {
        ReportRefusal(m_messages, error, ClearFailed);
        return false;
    }
    m_messages.ShowInfo(QStringLiteral("清除日志成功！"));
    return true;
}

} // namespace orvo::admin
