// Placeholder so the library has a translation unit until its sources land.
namespace { [[maybe_unused]] int devices_drawing_placeholder = 0; }
