#pragma once

#include "common/skin/tjvkneoform.h"

class QFrame;
class QPushButton;

namespace orvo {

// The base of the edit dialogs: a fixed skinned frame with only the close
// button, the fields on contentArea() and a bottom bar with "确  定" and
// "取  消". "取  消" rejects; each dialog connects its own check-and-save
// routine to OKBtn(). Enter moves on to the next field.
class TFrm_bassDialogs : public TjvkNeoForm
{
    Q_OBJECT
public:
    explicit TFrm_bassDialogs(QWidget *parent = nullptr);

    // The part of PanelBkGnd above the button bar; derived dialogs give it their layout.
    QWidget *contentArea() const { return m_contentArea; }
    QWidget *Panel_button() const { return m_Panel_button; }
    QFrame *Bevel_button() const { return m_Bevel_button; }
    QPushButton *OKBtn() const { return m_OKBtn; }
    QPushButton *CancelBtn() const { return m_CancelBtn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_contentArea;
    QWidget *m_Panel_button;
    QFrame *m_Bevel_button;
    QPushButton *m_OKBtn;
    QPushButton *m_CancelBtn;
};

} // namespace orvo
