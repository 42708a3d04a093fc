// The window's QR codes, from Debian's QR Code generator library (qrcodegen, by Project
// Nayuki), built in when it was found.
#include "platform/sdl/qr_code.h"

#ifdef PT_HAVE_QRCODEGEN
#include <qrcodegen/qrcodegen.hpp>
#endif

namespace pt {

std::optional<Platform::QrModules> MakeQrModules(const std::string& text) {
#ifdef PT_HAVE_QRCODEGEN
    try {
        // Medium correction: a projected code read from the back of a classroom, with
        // room for a long pack's link.
        const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
        Platform::QrModules out;
        out.size = qr.getSize();
        out.dark.resize(static_cast<size_t>(out.size) * static_cast<size_t>(out.size));
        for (int y = 0; y < out.size; ++y)
            for (int x = 0; x < out.size; ++x)
                out.dark[static_cast<size_t>(y) * static_cast<size_t>(out.size) + static_cast<size_t>(x)] =
                    qr.getModule(x, y) ? 1 : 0;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;  // longer than a QR code holds
    }
#else
    (void)text;
    return std::nullopt;
#endif
}

}  // namespace pt
