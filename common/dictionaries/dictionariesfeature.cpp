#include "common/dictionaries/dictionariesfeature.h"

#include "common/dictionaries/dictionaries.h"
#include "common/dictionaries/tfrmsysparaset.h"
#include "common/frame/tmainframe.h"

namespace orvo {

void RegisterDictionaries(TMainFrame &main, OperatorClient client)
{
    const bool crm = client == OperatorClient::Crm;
    main.connectCommand(QStringLiteral("parameters"), [&main, crm] {
        Tfrmsysparaset::execute(main.dm(), main.messages(), crm ? CrmDictionaries() : AdminDictionaries(),
                                crm ? Tfrmsysparaset::DeleteKey::MenuOnly : Tfrmsysparaset::DeleteKey::CtrlDeleteAsks,
                                &main);
    });
}

} // namespace orvo
