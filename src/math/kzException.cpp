#include "math/kzException.h"

// Pure, yet every derived destructor chains here, so it needs a body.
IException::~IException() = default;

const std::string& IException::GetDescription() const
{
    return m_strMessage;
}

void IException::PrependContext(const std::string& context)
{
    m_strMessage = "( " + context + " ) " + m_strMessage;
}

CExcpStdCPP::CExcpStdCPP(const void* /*pIgnored*/)
{
}
