package example;

import java.io.IOException;

/**
 * A small store of records.
 * @author nobody
 */
public class Store {
	private int count, limit;

	/**
	 * Reads a record.
	 * @param count number of bytes
	 * @param extra not used
	 * @exception IOException when reading fails
	 * @return nothing
	 */
	public void read(int count, byte buf) throws IOException {
	}

	public int size(int from) throws IOException {
		return count - from;
	}
}
