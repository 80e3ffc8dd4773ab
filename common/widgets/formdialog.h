#pragma once

#include <QString>

#include <functional>

class QDialog;
class QFormLayout;

namespace orvo {

// The plain dialogs of the maintenance client: the form above, a row of
// "OK" and "Cancel" buttons at the right below (object names btnOK and
// btnCancel). OK calls `onOk`; Cancel rejects. `fixedSize` keeps the dialog
// at the size its fields ask for.
void LayOutFormDialog(QDialog &dialog, QFormLayout *form, const QString &okCaption, const QString &cancelCaption,
                      const std::function<void()> &onOk, bool fixedSize = true);

} // namespace orvo
