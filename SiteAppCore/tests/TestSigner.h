#pragma once

#include "SiteAppCore/making/Codesign.h"

#include <QStringList>

#include <exception>
#include <functional>

namespace SiteAppCore {

// Signs with the shipped tool, after an optional step of the test's own;
// or fails with the error the test sets.
class TestSigner : public Signer
{
public:
    std::function<void(const QString &bundle)> during;
    std::exception_ptr failure;
    QStringList signedBundles;

    QString sign(const QString &bundle, const Entitlements &entitlements) override
    {
        signedBundles.append(bundle);
        if (during)
            during(bundle);
        if (failure)
            std::rethrow_exception(failure);
        return m_codesign.sign(bundle, entitlements);
    }

private:
    Codesign m_codesign;
};

} // namespace SiteAppCore
