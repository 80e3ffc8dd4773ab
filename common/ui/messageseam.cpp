#include "common/ui/messageseam.h"

#include "common/data/dberror.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace orvo {

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

void SetApplicationTitle(const QString &title)
{
    QCoreApplication::setApplicationName(title);
}

void ReportRefusal(MessageSeam &messages, const DbError &error, const QString &userText, RefusalBox box)
{
    TraceRefusal(qUtf8Printable(userText), error);
    if (box == RefusalBox::Plain)
        messages.ShowMessage(userText);
    else
        messages.ShowInfo(userText);
}

void ReportRefusal(MessageSeam &messages, const DbError &error)
{
    TraceRefusal("refused", error);
    messages.ShowError(RefusalText(error));
}

WidgetMessageSeam::WidgetMessageSeam(QWidget *parent)
    : m_parent(parent)
{}

void WidgetMessageSeam::ShowInfo(const QString &text)
{
    QMessageBox::information(m_parent, ApplicationTitle(), text);
}

bool WidgetMessageSeam::AskConfirm(const QString &text)
{
    return QMessageBox::question(m_parent, ApplicationTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void WidgetMessageSeam::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

void WidgetMessageSeam::ShowError(const QString &text)
{
    QMessageBox::critical(m_parent, ApplicationTitle(), text);
}

int WidgetMessageSeam::ExecDialog(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace orvo
