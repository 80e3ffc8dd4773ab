#pragma once

#include "shared/handbook/handbookstore.h"

#include <QDialog>
#include <QSqlRecord>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace orvo {

class MessageSeam;
class OptionalDateEdit;
class TdmMain;

namespace handbook {

// Which page the entry dialog opens on differs between the clients.
enum class HandbookClient { Crm, Admin };

// The entry dialog: personal data on one page, business data and remarks on
// the other. It checks its fields; the screen writes the entry.
class TfrmLinkman : public QDialog
{
    Q_OBJECT
public:
    TfrmLinkman(TdmMain &dm, MessageSeam &messages, HandbookClient client, const QString &caption,
                const QList<BookNode> &categories, QWidget *parent = nullptr);

    // Shows an entry as read (SELECT * FROM txl).
    void fillFrom(const QSqlRecord &entry);
    // The fields in the order of EntryColumns(), bound as they are stored:
    // texts as typed (empty, not NULL), dates or NULL, the category number.
    QVariantList values() const;

    QTabWidget *pages() const { return m_pages; }
    QLabel *businessHeading() const { return m_heading; }
    QLineEdit *field(const QString &column) const;
    QComboBox *sexBox() const { return m_xb; }
    QComboBox *categoryBox() const { return m_category; }
    OptionalDateEdit *birthDate() const { return m_csrq; }
    OptionalDateEdit *memorialDate() const { return m_jnr; }
    QPlainTextEdit *remarks() const { return m_bz; }

public slots:
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *personalPage();
    QWidget *businessPage();
    QLineEdit *addLine(const QString &column, int maxLength);
    void nameChanged(const QString &name);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QTabWidget *m_pages;
    QHash<QString, QLineEdit *> m_lines;
    QComboBox *m_xb = nullptr;
    QComboBox *m_category = nullptr;
    OptionalDateEdit *m_csrq = nullptr;
    OptionalDateEdit *m_jnr = nullptr;
    QLabel *m_heading = nullptr;
    QPlainTextEdit *m_bz = nullptr;
};

} // namespace handbook
} // namespace orvo
