// Placeholder so the library has a translation unit until its sources land.
namespace { [[maybe_unused]] int link_core_placeholder = 0; }
