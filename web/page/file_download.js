// A file the page made, saved as a download (the browser's save dialog
// where it asks where to save). The file's address stays valid until the
// next download: a busy browser may start saving it many seconds after
// the click, and a revoked address would save as "download".
let lastDownload = null;

export function downloadFile(name, bytes, type) {
  if (lastDownload) URL.revokeObjectURL(lastDownload);
  lastDownload = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = lastDownload;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
}
