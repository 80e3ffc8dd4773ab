#include "common/ui/messageseam.h"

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
