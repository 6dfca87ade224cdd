# Placeholder until the generator lands: blank glyphs.
set(QVS_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
file(WRITE ${QVS_FONT_SOURCE} "#include \"screen/font.h\"\nnamespace qvs { const std::array<Glyph, 256>& Cp437Font() { static const std::array<Glyph, 256> f{}; return f; } }\n")
