#pragma once

#include "common/kit/screencontext.h"
#include "common/skin/tfrm_bassdialogs.h"
#include "common/widgets/typedwork.h"

#include <QSqlRecord>

namespace orvo {

// The skeleton of an add/modify dialog of one record. Add mode stores a new
// record; modify mode is filled from the row as read (fillFrom) and writes it
// back only if nobody changed it meanwhile. "确  定" runs OKBtnClick: the
// dialog's checks, then its store(); a stored record closes the dialog and
// savedNumber() names it. Closing with something typed (Esc, "取  消", the
// close button) asks first, so typed work is never thrown away unasked.
class RecordDialog : public TFrm_bassDialogs
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    // `keyColumn` is the column of the row as read that numbers the record.
    RecordDialog(const ScreenContext &context, Mode mode, QWidget *parent = nullptr,
                 const QString &keyColumn = QStringLiteral("idnum"));

    Mode mode() const { return m_mode; }
    // Modify mode: the row as read, its key column the record's number.
    void fillFrom(const QSqlRecord &row);
    // The number stored, after OK.
    QString savedNumber() const { return m_idnum; }
    // Something typed or chosen since the dialog was shown.
    bool hasTypedWork() const { return m_typed.changed(); }

public slots:
    void OKBtnClick();
    void reject() override;

protected:
    // Shows the row's values in the fields.
    virtual void showRecord(const QSqlRecord &row) = 0;
    // The checks in their documented order; the first failure is shown and
    // focused.
    virtual bool checked() = 0;
    // Inserts (and sets m_idnum) or updates; failures are reported.
    virtual bool store() = 0;

    // store() of a dialog whose values go to one insert or update routine.
    template<typename Values, typename Insert, typename Update>
    bool storeWith(Values values, Insert insert, Update update)
    {
        const bool stored = m_mode == Add ? insert(m_context.dm, m_context.messages, values)
                                          : update(m_context.dm, m_context.messages, values, m_asRead);
        if (stored)
            m_idnum = values.idnum;
        return stored;
    }

    // A model whose rows are part of what the user types (a document's lines).
    void trackTypedWork(const QAbstractItemModel *model) { m_typed.track(model); }

    void showEvent(QShowEvent *event) override;

    ScreenContext m_context;
    const Mode m_mode;
    QString m_idnum;
    QSqlRecord m_asRead;

private:
    const QString m_keyColumn;
    TypedWork m_typed;
};

} // namespace orvo
