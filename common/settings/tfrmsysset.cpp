#include "common/settings/tfrmsysset.h"
#include "common/ui/filechooser.h"

#include "common/ui/messageseam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo {

Tfrmsysset::Tfrmsysset(QWidget *parent)
    : QDialog(parent)
    , m_cmbstyle(new QComboBox(this))
    , m_edttitle(new QLineEdit(this))
    , m_lblcad(new QLabel(QStringLiteral("C A D路径："), this))
    , m_edtcad(new QLineEdit(this))
    , m_btnbrowse(new QPushButton(QStringLiteral("浏览..."), this))
    , m_chkcustum(new QCheckBox(QStringLiteral("允许个性化界面定制"), this))
    , m_btnok(new QPushButton(QStringLiteral("确   认"), this))
    , m_btncancel(new QPushButton(QStringLiteral("取   消"), this))
{
    setObjectName(QStringLiteral("frmsysset"));
    // Captioned after the command that opens it: "系统选项设置" is the reminder
    // options of the maintenance client, a different dialog.
    setWindowTitle(QStringLiteral("系统设置"));

    // Item order is the stored style number.
    m_cmbstyle->addItems({QStringLiteral("增强型界面"), QStringLiteral("超XP型界面"), QStringLiteral("标准型界面")});
    // The CAD program and bar customising are kept in the settings but not
    // offered yet.
    m_lblcad->setEnabled(false);
    m_edtcad->setEnabled(false);
    m_btnbrowse->setEnabled(false);
    m_chkcustum->setEnabled(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("界面风格："), this), 0, 0);
    fields->addWidget(m_cmbstyle, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("系统标题："), this), 1, 0);
    fields->addWidget(m_edttitle, 1, 1, 1, 2);
    fields->addWidget(m_lblcad, 2, 0);
    fields->addWidget(m_edtcad, 2, 1);
    fields->addWidget(m_btnbrowse, 2, 2);
    fields->addWidget(m_chkcustum, 3, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    m_btnok->setDefault(true);
    connect(m_btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnbrowse, &QPushButton::clicked, this, &Tfrmsysset::btnbrowseClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnok);
    buttons->addWidget(m_btncancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    resize(420, 210);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tfrmsysset::Tfrmsysset(MessageSeam &messages, QWidget *parent)
    : Tfrmsysset(parent)
{
    m_messages = &messages;
}

void Tfrmsysset::preset(const OptionSettings &settings)
{
    m_cmbstyle->setCurrentIndex(settings.style); // an unlisted number shows no choice
    m_edttitle->setText(settings.title);
    m_chkcustum->setChecked(settings.custem);
    m_edtcad->setText(settings.cadpath);
}

OptionSettings Tfrmsysset::result(const OptionSettings &current) const
{
    OptionSettings chosen = current;
    if (m_cmbstyle->currentIndex() >= 0)
        chosen.style = m_cmbstyle->currentIndex();
    if (!m_edttitle->text().isEmpty())
        chosen.title = m_edttitle->text();
    chosen.custem = m_chkcustum->isChecked();
    chosen.cadpath = m_edtcad->text();
    return chosen;
}

void Tfrmsysset::btnbrowseClick()
{
    WidgetMessageSeam direct(this);
    MessageSeam &messages = m_messages != nullptr ? *m_messages : direct;
    FileChoice choice;
    choice.filters = QStringLiteral("*.EXE (*.EXE)");
    const QString file = ChooseFile(messages, this, choice);
    if (!file.isEmpty())
        m_edtcad->setText(file);
}

} // namespace orvo
