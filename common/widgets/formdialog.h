#pragma once

#include <QString>

#include <functional>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

namespace orvo {

// The plain dialogs of the maintenance client: the form above, a row of
// "OK" and "Cancel" buttons at the right below (object names btnOK and
// btnCancel). OK calls `onOk`; Cancel rejects. `fixedSize` keeps the dialog
// at the size its fields ask for. Returns OK, for a dialog that makes it the
// default button.
QPushButton *LayOutFormDialog(QDialog &dialog, QLayout *form, const QString &okCaption, const QString &cancelCaption,
                              const std::function<void()> &onOk, bool fixedSize = true);
// The same with a widget (a group box) above the buttons.
QPushButton *LayOutFormDialog(QDialog &dialog, QWidget *form, const QString &okCaption, const QString &cancelCaption,
                              const std::function<void()> &onOk, bool fixedSize = true);

} // namespace orvo
