// The catalogs are embedded as Qt resources (":/i18n/TALVONEX.<lang>") into
// this library; a static library needs at least one source of its own.
namespace vestrin_catalog_files {
void Anchor() {}
}  // namespace vestrin_catalog_files
