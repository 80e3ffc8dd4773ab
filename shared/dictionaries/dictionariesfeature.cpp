/*
 * Connects the "parameters" command to Tfrmsysparaset::execute. The dictionary list and deleteKey
 * are copied into the lambda, while main is held by reference.
 */
#include "shared/dictionaries/dictionariesfeature.h"

#include "common/frame/tmainframe.h"

namespace orvo {

void RegisterDictionaries(TMainFrame &main, const QList<Dictionary> &dictionaries, Tfrmsysparaset::DeleteKey deleteKey)
{
    main.connectCommand(QStringLiteral("parameters"), [&main, dictionaries, deleteKey] {
        Tfrmsysparaset::execute(main.dm(), main.messages(), dictionaries, deleteKey, &main);
    });
}

} // namespace orvo
