#include "common/transfer/tablesource.h"

#include "common/transfer/csvsource.h"
#include "common/transfer/xlsxsource.h"

#include <QFile>
#include <QFileInfo>

namespace orvo {

TransferError::TransferError(const QString &text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

QString SheetColumnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar('A' + (n - 1) % 26));
    return name;
}

std::unique_ptr<TableSource> OpenTableSource(const QString &path, const SourceOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("无法打开文件“%1”：%2").arg(QFileInfo(path).fileName(), file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    if (head.isEmpty())
        throw TransferError(QStringLiteral("文件“%1”是空的。").arg(QFileInfo(path).fileName()));
    if (head.startsWith("PK\x03\x04"))
        return std::make_unique<XlsxSource>(path, options.sheet);
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        throw TransferError(QStringLiteral("文件“%1”设有密码或是旧的 .xls 格式，无法读取；请在表格程序中去掉密码或另存为 .xlsx 后再导入。")
                                .arg(QFileInfo(path).fileName()));
    return std::make_unique<CsvSource>(path, options.encoding, options.delimiter);
}

} // namespace orvo
