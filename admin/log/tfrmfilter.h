#pragma once

#include <QDateTime>
#include <QDialog>

class QComboBox;

namespace orvo {
class DateTimePair;
}

namespace orvo::admin {

// "按时间与计算机名筛选操作日志": a time range and, optionally, a computer.
class TfrmFilter : public QDialog
{
    Q_OBJECT
public:
    // `now` presets the range: yesterday 00:00:00 to today 23:59:59.
    explicit TfrmFilter(const QStringList &computers, const QDateTime &now, QWidget *parent = nullptr);

    QComboBox *cbComputerName() const { return m_cbComputerName; }
    DateTimePair *begin() const { return m_begin; }
    DateTimePair *end() const { return m_end; }

    QString computerName() const;
    QDateTime beginTime() const;
    QDateTime endTime() const;

private:
    QComboBox *m_cbComputerName;
    DateTimePair *m_begin;
    DateTimePair *m_end;
};

} // namespace orvo::admin
