#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvo {
class MessageSeam;
class TdmMain;
} // namespace orvo

namespace orvo::builder {

class TDatabaseBuilder;

// The builder's main window: connect to a server, then build the database.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    TfrmMain(TdmMain &dm, MessageSeam &messages, const QString &iniPath, QWidget *parent = nullptr);
    ~TfrmMain() override;

    QLineEdit *edtServer() const { return m_edtServer; }
    QLineEdit *edtUserID() const { return m_edtUserID; }
    QLineEdit *edtPassword() const { return m_edtPassword; }
    QRadioButton *rbNT() const { return m_rbNT; }
    QRadioButton *rbSQL() const { return m_rbSQL; }
    QPushButton *btnConnection() const { return m_btnConnection; }
    QPushButton *btnBuild() const { return m_btnBuild; }
    TDatabaseBuilder &builder() const { return *m_builder; }

    // Set when a build succeeded; the window has closed then.
    bool built() const { return m_built; }

signals:
    // The build is done and the window closed: the program ends. The window
    // was hidden during the build, so closing it alone ends nothing.
    void buildFinished();

public slots:
    void rbNTClick();
    void rbSQLClick();
    void btnConnectionClick();
    void btnBuildClick();

private:
    void buildForm();
    void disconnectFromServer();
    bool askFirstLoginPassword(QString &password);
    // Empty on success, else what the user is told.
    QString runBuild(const QString &script, const QString &saPassword);

    TdmMain &m_dm;
    MessageSeam &m_messages;
    QString m_iniPath;
    TDatabaseBuilder *m_builder;
    QLineEdit *m_edtServer;
    QRadioButton *m_rbNT;
    QRadioButton *m_rbSQL;
    QLabel *m_lblUserID;
    QLabel *m_lblPassword;
    QLineEdit *m_edtUserID;
    QLineEdit *m_edtPassword;
    QPushButton *m_btnConnection;
    QPushButton *m_btnBuild;
    QPushButton *m_btnExit;
    bool m_built = false;
};

} // namespace orvo::builder
