#include "StartupArgs.h"

namespace StartupArgs {

QStringList argumentList(int argc, char** argv)
{
    QStringList listArgs;
    for (int i = 1; i < argc && argv[i]; ++i)
        listArgs.append(QString::fromLocal8Bit(argv[i]));
    return listArgs;
}

QStringList fileList(const QStringList& listArgs)
{
    static const QString strSkinOption = QStringLiteral("-s");
    static const QString strLanguageOption = QStringLiteral("-l");

    QStringList listFiles = listArgs;
    // The walk goes over the original arguments one by one, so the value
    // after an option is looked at as an option too.
    for (int i = 0; i + 1 < listArgs.size(); ++i) {
        const QString& strArg = listArgs.at(i);
        if (strArg == strSkinOption || strArg == strLanguageOption) {
            listFiles.removeAll(strArg);
            listFiles.removeAll(listArgs.at(i + 1));
        }
    }
    return listFiles;
}

QStringList fileList(int argc, char** argv)
{
    return fileList(argumentList(argc, argv));
}

} // namespace StartupArgs
