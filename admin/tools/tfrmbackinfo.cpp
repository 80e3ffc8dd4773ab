/*
 * Dialog that asks for the backup folder and file name. The caller reads folder() and fileName()
 * after accept(), which btnOKClick grants only when both trimmed fields are filled and the name
 * passes IsPlainFileName. The ellipsis button opens a folder chooser, and Enter steps through the
 * fields.
 */
#include "admin/tools/tfrmbackinfo.h"

#include "admin/tools/databasebackup.h"
#include "common/widgets/dialogchrome.h"
#include "common/ui/filechooser.h"
#include "common/ui/messageseam.h"
#include "common/widgets/ellipsislineedit.h"
#include "common/widgets/formdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::admin {

Tfrmbackinfo::Tfrmbackinfo(MessageSeam &messages, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_edtdir(new EllipsisLineEdit(this))
    , m_edtname(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Tfrmbackinfo"));
    setWindowTitle(QStringLiteral("备份设备信息"));
    m_edtdir->setObjectName(QStringLiteral("edtdir"));
    m_edtdir->setMinimumWidth(320);
    m_edtdir->setToolTip(QStringLiteral("本机的文件夹（也可以是挂载的共享目录）；单击“…”选择"));
    m_edtname->setObjectName(QStringLiteral("edtname"));
    connect(m_edtdir, &EllipsisLineEdit::ellipsisClicked, this, &Tfrmbackinfo::chooseFolder);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("共享目录："), m_edtdir);
    form->addRow(QStringLiteral("备份文件："), m_edtname);

    LayOutFormDialog(*this, form, QStringLiteral("确  定"), QStringLiteral("取  消"), [this] { btnOKClick(); });
}

QString Tfrmbackinfo::folder() const
{
    return m_edtdir->text().trimmed();
}

QString Tfrmbackinfo::fileName() const
{
    return m_edtname->text().trimmed();
}

void Tfrmbackinfo::btnOKClick()
{
    // Checks run in field order and stop at the first failure, putting focus on the field to
    // correct; since both getters trim, a value of only spaces counts as empty.
    if (folder().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("没有输入共享名称，请重新输入！"));
        m_edtdir->setFocus();
        return;
    }
    if (fileName().isEmpty()) {
        m_messages.ShowMessage(QStringLiteral("没有输入文件名称，请重新输入！"));
        m_edtname->setFocus();
        return;
    }
    // Only a name: a folder part or ".." would put the file somewhere else.
    if (!IsPlainFileName(fileName())) {
        m_messages.ShowMessage(QStringLiteral("备份文件只能是一个文件名，不能含有“/”、“\\”或“..”，请重新输入！"));
        m_edtname->setFocus();
        return;
    }
    accept();
}

void Tfrmbackinfo::chooseFolder()
{
    FileChoice choice;
    choice.kind = FileChoice::Kind::Folder;
    choice.caption = QStringLiteral("共享目录：");
    // The chooser starts at the folder already typed; an empty result leaves the field as it was.
    choice.folder = folder();
    const QString chosen = ChooseFile(m_messages, this, choice);
    if (!chosen.isEmpty())
        m_edtdir->setText(chosen);
}

void Tfrmbackinfo::keyPressEvent(QKeyEvent *event)
{
    // When the shared helper says Enter should move focus, focus steps to the next field and
    // QDialog never sees the key, so the key cannot trigger the default button.
    if (EnterMovesFocus(*this, event, true)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvo::admin
