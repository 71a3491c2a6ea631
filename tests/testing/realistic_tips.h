#pragma once
// Tips as the starter tips and a child write them: Chinese text with sums,
// about 60 bytes a line in GBK with its line end; every fourth one the
// child's own. For the tests and the benchmarks of large tips files.
#include "platform/gbk.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Tip i.
inline QString RealisticTip(int i)
{
    static const QStringList starter{
        QStringLiteral("凑十法：算8+5，把5分成2和3，先算8+2=10，再算10+3=13。"),
        QStringLiteral("破十法：算13-8，把13分成10和3，先算10-8=2，再算2+3=5。"),
        QStringLiteral("两位数乘11，两头一拉，中间相加：36×11，3+6=9放中间，得396。"),
        QStringLiteral("凑整再补偿：398+256，把398看成400，400+256=656，多加了2，再减2得654。"),
        QStringLiteral("找好朋友数凑十：1和9，2和8，3和7，4和6，5和5。例如6+7+4+3=(6+4)+(7+3)=20。"),
        QStringLiteral("乘9可以先乘10，再减去这个数：23×9=230-23=207。"),
        QStringLiteral("两位数乘11，中间满十要进位：78×11，7+8=15，中间写5，前面的7加1变8，得858。"),
        QStringLiteral("加9时先加10再减1：47+9=47+10-1=56。"),
    };
    if (i % 4 != 3)
        return starter.at(i % starter.size());
    const int a = i % 1000;
    return QStringLiteral("★我的窍门：算%1+9，先算%1+10=%2，再减1得%3。").arg(a).arg(a + 10).arg(a + 9);
}

// Tips first to first + count - 1, as the file holds them.
inline QByteArray RealisticTips(int first, int count)
{
    QByteArray data;
    for (int i = first; i < first + count; ++i) {
        data += platform::EncodeGbk(RealisticTip(i));
        data += "\r\n";
    }
    return data;
}
