#pragma once

#include "common/config/settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class MessageSeam;

// The interface options of the main window: bar look, caption, CAD program.
// The dialog only edits; the main window applies the result and saves it.
class Tfrmsysset : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmsysset(QWidget *parent = nullptr);
    // The file dialog of "浏览..." goes through `messages` instead of opening directly.
    explicit Tfrmsysset(MessageSeam &messages, QWidget *parent = nullptr);

    // Fills the controls from the main window's settings.
    void preset(const OptionSettings &settings);
    // The settings after OK: the style from the list (an unlisted stored style
    // is kept while nothing is chosen), the title only when one was typed.
    OptionSettings result(const OptionSettings &current) const;
    using QDialog::result; // the dialog's own result code stays reachable

    QComboBox *cmbstyle() const { return m_cmbstyle; }
    QLineEdit *edttitle() const { return m_edttitle; }
    QLabel *lblcad() const { return m_lblcad; }
    QLineEdit *edtcad() const { return m_edtcad; }
    QPushButton *btnbrowse() const { return m_btnbrowse; }
    QCheckBox *chkcustum() const { return m_chkcustum; }
    QPushButton *btnok() const { return m_btnok; }
    QPushButton *btncancel() const { return m_btncancel; }

public slots:
    void btnbrowseClick();

private:
    MessageSeam *m_messages = nullptr;
    QComboBox *m_cmbstyle;
    QLineEdit *m_edttitle;
    QLabel *m_lblcad;
    QLineEdit *m_edtcad;
    QPushButton *m_btnbrowse;
    QCheckBox *m_chkcustum;
    QPushButton *m_btnok;
    QPushButton *m_btncancel;
};

} // namespace orvo
